// A host that also asks the program to end once a run time has passed, so
// a --run-for run ends on time even inside a prompt or a start-up dialog.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/clock.h"
#include "platform/host.h"

namespace tavro {

class DeadlineHost : public Host {
 public:
  DeadlineHost(Host& inner, const Clock& clock, double run_for_s)
      : inner_(inner), clock_(clock), deadline_(clock.Monotonic() + run_for_s) {}

  // Called once, the first time the program asks after the time ran out:
  // the screen then still shows whatever menu or prompt was waiting.
  void OnDeadline(std::function<void()> f) { on_deadline_ = std::move(f); }

  void Idle(double limit_s) override { inner_.Idle(std::max(0.0, std::min(limit_s, Left()))); }
  void Wait(double seconds) override { inner_.Wait(std::max(0.0, std::min(seconds, Left()))); }
  bool QuitRequested() const override {
    if (Left() > 0) return inner_.QuitRequested();
    if (!seen_) {
      seen_ = true;
      if (on_deadline_) on_deadline_();
    }
    return true;
  }

 private:
  double Left() const { return deadline_ - clock_.Monotonic(); }
  Host& inner_;
  const Clock& clock_;
  double deadline_;
  std::function<void()> on_deadline_;
  mutable bool seen_ = false;
};

}  // namespace tavro
