#include "ui/ui_options.h"

#include <fstream>
#include <sstream>

#include "platform/scripted_keyboard.h"

namespace tavro {

bool TakeUiOption(int argc, char** argv, int& i, UiOptions& options, std::string* error) {
  std::string arg = argv[i];
  std::string* target = nullptr;
  if (arg == "--keys") target = &options.keys;
  else if (arg == "--keys-file") target = &options.keys_file;
  else if (arg == "--text-dump") target = &options.text_dump;
  else return false;
  if (i + 1 >= argc) {
    if (error) *error = arg + " needs a value";
    ++i;
    return true;
  }
  *target = argv[i + 1];
  i += 2;
  return true;
}

std::string UiOptionsHelp() {
  return "  --keys TEXT        type TEXT as keystrokes ({ENTER} {ESC} {F1} {ALT-X} {WAIT:S} ...)\n"
         "  --keys-file F      the same, read from file F\n"
         "  --text-dump FILE   at exit, write the text of the visible page to FILE\n";
}

std::unique_ptr<ScriptedKeyboard> MakeScriptedKeyboard(const UiOptions& options, Keyboard& inner,
                                                       const Clock& clock, std::string* error) {
  std::string text = options.keys;
  if (!options.keys_file.empty()) {
    std::ifstream f(options.keys_file, std::ios::binary);
    if (!f) {
      if (error) *error = "cannot read " + options.keys_file;
      return nullptr;
    }
    std::ostringstream s;
    s << f.rdbuf();
    text += s.str();
  }
  if (text.empty()) return nullptr;
  KeyScript script = ParseKeyScript(text);
  if (!script.error.empty()) {
    if (error) *error = "key script: " + script.error;
    return nullptr;
  }
  return std::make_unique<ScriptedKeyboard>(inner, clock, std::move(script.keys));
}

}  // namespace tavro
