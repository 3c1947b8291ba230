/*
 * Puts a test's answers on the station's keyboard as its prompts open. Each Poll notes a newly
 * opened menu, turns a waiting prompt into queued keys and hands out one of them; with the queue
 * empty, it reads the replaced keyboard. Until Install has run there is no station to watch, so no
 * prompt is seen.
 */
#include "support/scripted_answers.h"

#include "console/console_state.h"
#include "core/station.h"

namespace tavro::test {

void ScriptedAnswers::Install(Station& st) {
  st_ = &st;
  keys_ = st.platform.keyboard;
  st.platform.keyboard = this;
}

// A prompt opened that this script has not begun to answer.
bool ScriptedAnswers::PromptWaiting() const {
  // answering_ holds from the first queued key to the last, so a prompt that is still open does
  // not use up a second answer.
  if (!st_ || answering_ || watch_only) return false;
  return !st_->console.OpenPrompt.empty() || (menus && !st_->console.OpenMenu.empty());
}

std::string ScriptedAnswers::Poll() {
  const std::string& menu = st_ ? st_->console.OpenMenu : menu_seen_;
  if (menu != menu_seen_ && !menu.empty()) menus_opened.push_back(menu);
  menu_seen_ = menu;
  if (watch_only) {
    const std::string& prompt = st_ ? st_->console.OpenPrompt : prompt_seen_;
    if (prompt != prompt_seen_ && !prompt.empty()) asked.push_back(prompt);
    prompt_seen_ = prompt;
    return keys_ ? keys_->Poll() : "";
  }
  if (PromptWaiting()) {
    answering_ = true;
    const bool menu = st_->console.OpenPrompt.empty();
    asked.push_back(menu ? st_->console.OpenMenu : st_->console.OpenPrompt);
    std::string a;
    if (!answers.empty()) {
      a = answers.front();
      answers.pop_front();
    }
    if (menu) {
      // One queue entry is one key press, so a menu answer goes in whole, with no Enter after it.
      typing_.push_back(a.empty() ? "\r" : a);
    } else {
      for (char c : a) typing_.emplace_back(1, c);
      typing_.emplace_back("\r");
    }
  }
  if (!typing_.empty()) {
    std::string k = typing_.front();
    typing_.pop_front();
    if (typing_.empty()) answering_ = false;  // the Enter ends this answer
    return k;
  }
  return keys_ ? keys_->Poll() : "";
}

bool ScriptedAnswers::Pending() const { return !typing_.empty() || PromptWaiting() || (keys_ && keys_->Pending()); }

double ScriptedAnswers::SecondsUntilKey() const { return keys_ ? keys_->SecondsUntilKey() : -1; }

}  // namespace tavro::test
