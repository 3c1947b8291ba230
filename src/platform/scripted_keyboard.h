// A keystroke script typed into the program as if by the operator, in front
// of any other keyboard (whose keys still pass through).
//
// Script text: plain characters stand for themselves; {ENTER} {ESC} {TAB}
// {SPACE} {BKSP} {UP} {DOWN} {LEFT} {RIGHT} {PGUP} {PGDN} {HOME} {END}
// {F1}..{F10} {ALT-X} {CTRL-X} {CTRL-PGUP} {CTRL-PGDN} name keys, and
// {WAIT:S} waits S seconds (fractions allowed) before the next key.
// Line ends in the text are ignored. The script starts at the first Poll:
// until then nothing is pending, so a start-up that throws away keys typed
// ahead does not eat it.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"

namespace tavro {

struct ScriptKey {
  std::string key;     // key text as Keyboard::Poll returns it
  double wait_s = 0;   // pause before this key
};

struct KeyScript {
  std::vector<ScriptKey> keys;
  std::string error;  // empty when the whole text was understood
};

KeyScript ParseKeyScript(const std::string& text);

class ScriptedKeyboard : public Keyboard {
 public:
  // pace_s: the least time between two scripted keys, so each key gets a
  // pass of the main loop of its own.
  ScriptedKeyboard(Keyboard& inner, const Clock& clock, std::vector<ScriptKey> keys,
                   double pace_s = 0);
  std::string Poll() override;
  bool Pending() const override;
  double SecondsUntilKey() const override;
  int WaitFd() const override { return inner_.WaitFd(); }
  bool Finished() const { return next_ >= keys_.size(); }

 private:
  double DueTime() const;

  Keyboard& inner_;
  const Clock& clock_;
  std::vector<ScriptKey> keys_;
  double pace_s_;
  size_t next_ = 0;
  bool started_ = false;
  double last_ = 0;  // delivery time of the previous key (or the start)
};

}  // namespace tavro
