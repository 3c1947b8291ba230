// Keyboard and mouse as the program polls them.
#pragma once

#include <string>

namespace tavro {

// Key texts: "" for no key, one character for an ordinary key, or the
// two-character extended form CHR$(0) + scan code ("\0H" is the up arrow).
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // One key without waiting; "" when none.
  virtual std::string Poll() = 0;
  // True when Poll would return a key now.
  virtual bool Pending() const = 0;
  // Seconds until a key not yet pending falls due (a scripted keyboard);
  // negative when none is scheduled. Waits may sleep no longer than this.
  virtual double SecondsUntilKey() const { return -1; }
  // A descriptor that becomes readable when keys may come from another
  // thread (a remote view); -1 when none. The idle wait watches it, and
  // Pending() takes its signal.
  virtual int WaitFd() const { return -1; }
};

std::string ExtendedKey(int scan_code);

struct MouseState {
  int x = 0;
  int y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

class Mouse {
 public:
  virtual ~Mouse() = default;
  // Resets the driver; false when there is no mouse.
  virtual bool Reset() = 0;
  virtual MouseState Read() = 0;
  virtual void SetPosition(int x, int y) = 0;
  // True when a button or movement happened since the last Read.
  virtual bool Pending() const = 0;
};

}  // namespace tavro
