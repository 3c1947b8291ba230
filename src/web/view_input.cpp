#include "web/view_input.h"

#include "platform/screen.h"
#include "web/view_exchange.h"

namespace tavro {

std::string ViewKeyboard::Poll() {
  if (std::optional<std::string> key = exchange_.TakeKey()) return *key;
  return inner_.Poll();
}

bool ViewKeyboard::Pending() const {
  // The signal is taken before the queue is looked at: what comes after
  // the look signals again and ends the next wait.
  exchange_.Drain();
  return exchange_.KeysWaiting() || exchange_.LoopWanted() || inner_.Pending();
}

int ViewKeyboard::WaitFd() const {
  const int own = exchange_.WakeFd();
  return own >= 0 ? own : inner_.WaitFd();
}

void ViewHost::PublishScreen() {
  if (exchange_.ScreenWanted()) exchange_.PublishScreen(screen_);
}

void ViewHost::Idle(double limit_s) {
  PublishScreen();
  inner_.Idle(limit_s);
}

void ViewHost::Wait(double seconds) {
  PublishScreen();
  inner_.Wait(seconds);
}

}  // namespace tavro
