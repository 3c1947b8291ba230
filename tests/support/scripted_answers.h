// Answers for the operator's line prompts, given in order by a test, typed
// on the station's keyboard as each prompt opens; the prompts asked are
// recorded. Other keys come from the keyboard it replaces.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/input.h"

namespace tavro {
struct Station;
}

namespace tavro::test {

class ScriptedAnswers : public Keyboard {
 public:
  std::deque<std::string> answers;
  std::vector<std::string> asked;
  // One-key menus are answered from the script too (an answer's first key,
  // Enter for an empty one); otherwise they read the keyboard replaced.
  bool menus = false;
  // Every one-key menu that waited for a key, answered here or not.
  std::vector<std::string> menus_opened;
  // Answers nothing: the prompts and menus are only noted, and every key
  // comes from the keyboard replaced.
  bool watch_only = false;
  // Becomes the station's keyboard; an exhausted script answers with the
  // default (Enter).
  void Install(Station& st);

  std::string Poll() override;
  bool Pending() const override;
  double SecondsUntilKey() const override;

 private:
  bool PromptWaiting() const;
  Station* st_ = nullptr;
  Keyboard* keys_ = nullptr;
  std::deque<std::string> typing_;
  bool answering_ = false;
  std::string menu_seen_;    // the menu open at the last poll
  std::string prompt_seen_;  // the same for a line prompt
};

}  // namespace tavro::test
