// State of the prompts. Data only.
#pragma once

#include <string>

namespace tavro {

struct ConsoleState {
  std::string PromptText;  // the line as typed at the last line prompt
  // The line prompt waiting for its answer ("" when none): whoever types
  // for the operator (a key script, a remote view) can see what is asked.
  std::string OpenPrompt;
  std::string OpenMenu;  // the same for a one-key menu
  double MenuTimeoutSeconds = 30;
};

}  // namespace tavro
