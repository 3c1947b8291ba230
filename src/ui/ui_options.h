// Command-line options of the operator interface: a keystroke script typed
// into the program and a text dump of the screen at exit.
#pragma once

#include <memory>
#include <string>

namespace tavro {

class Clock;
class Keyboard;
class ScriptedKeyboard;

struct UiOptions {
  std::string keys;        // --keys TEXT
  std::string keys_file;   // --keys-file F
  std::string text_dump;   // --text-dump FILE
};

// The script of --keys / --keys-file in front of `inner`; null when there
// is none or it cannot be read or understood (*error then says why).
std::unique_ptr<ScriptedKeyboard> MakeScriptedKeyboard(const UiOptions& options, Keyboard& inner,
                                                       const Clock& clock, std::string* error);

}  // namespace tavro
