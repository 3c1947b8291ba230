#include "ui/ui_options.h"

#include <fstream>
#include <sstream>

#include "platform/scripted_keyboard.h"

namespace tavro {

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
