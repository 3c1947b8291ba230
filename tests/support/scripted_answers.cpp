#include "support/scripted_answers.h"

namespace tavro::test {

void ScriptedAnswers::Install(Station& st) {
  st.hooks.AskWithDefault = [this](Station&, const std::string& prompt, const std::string& fallback) {
    asked.push_back(prompt);
    if (answers.empty()) return fallback;
    std::string a = answers.front();
    answers.pop_front();
    return a.empty() ? fallback : a;
  };
}

}  // namespace tavro::test
