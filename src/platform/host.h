// The host side of the loop: idle waits and timed waits that keep the
// window alive.
#pragma once

namespace tavro {

class Host {
 public:
  virtual ~Host() = default;
  // Blocks until a serial channel, the keyboard or the mouse has something,
  // or limit_s seconds pass. Never spins.
  virtual void Idle(double limit_s) = 0;
  // Waits seconds (the program's busy waits), still serving the window.
  virtual void Wait(double seconds) = 0;
  // The window was closed or a signal asked the program to end.
  virtual bool QuitRequested() const = 0;
};

}  // namespace tavro
