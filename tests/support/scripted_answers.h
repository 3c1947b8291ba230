// Answers for the operator's prompts, given in order by a test; the
// prompts asked are recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/station.h"

namespace tavro::test {

struct ScriptedAnswers {
  std::deque<std::string> answers;
  std::vector<std::string> asked;
  // Installs the answerer as the station's AskWithDefault; an exhausted
  // script answers with the default.
  void Install(Station& st);
};

}  // namespace tavro::test
