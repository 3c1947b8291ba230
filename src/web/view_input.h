// The web view in front of the machine's keyboard and host: keys sent from
// a browser are typed as the operator's own, and the host's waits keep the
// view's picture of the screen current, so a menu or prompt that waits for
// a key shows in the browser too.
#pragma once

#include <string>

#include "platform/host.h"
#include "platform/input.h"

namespace tavro {

class Screen;
class ViewExchange;

class ViewKeyboard : public Keyboard {
 public:
  ViewKeyboard(Keyboard& inner, ViewExchange& exchange) : inner_(inner), exchange_(exchange) {}
  // A browser's key first, then the inner keyboard's.
  std::string Poll() override;
  // Also true, at the main loop's idle wait only, while a message or a
  // snapshot waits for the loop (ViewExchange::LoopWanted): that wait ends.
  bool Pending() const override;
  double SecondsUntilKey() const override { return inner_.SecondsUntilKey(); }
  int WaitFd() const override;

 private:
  Keyboard& inner_;
  ViewExchange& exchange_;
};

class ViewHost : public Host {
 public:
  ViewHost(Host& inner, const Screen& screen, ViewExchange& exchange)
      : inner_(inner), screen_(screen), exchange_(exchange) {}
  void Idle(double limit_s) override;
  void Wait(double seconds) override;
  bool QuitRequested() const override { return inner_.QuitRequested(); }

 private:
  void PublishScreen();
  Host& inner_;
  const Screen& screen_;
  ViewExchange& exchange_;
};

}  // namespace tavro
