// Waits of a program without a window: poll() on the channels' descriptors
// and a signal pipe, so an idle station sleeps instead of spinning.
#pragma once

#include <array>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/serial.h"

namespace tavro {

// SIGINT and SIGTERM set a flag and write to a pipe that every wait polls.
// Installed while at least one QuitSignals object lives.
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;
  bool Raised() const;
  // The read end of the pipe: readable once a signal came.
  int Fd() const;
};

// The descriptors and the timeout one idle wait needs.
struct IdlePlan {
  std::array<int, 6> fds{};  // COM1..COM4 and the keyboard's
  int count = 0;
  double timeout_s = 0;
};

// Open channels with a descriptor are watched; the wait ends no later than
// the smallest positive SecondsUntilData() or the limit (and the idle
// waits also no later than a scheduled key).
IdlePlan PlanIdle(const std::array<SerialChannel*, 5>& com, double limit_s);

// Polls fds (and extra_fd when >= 0) for up to timeout_s; true when one of
// them became readable.
bool PollReadable(const int* fds, int count, int extra_fd, double timeout_s);

class HeadlessHost : public Host {
 public:
  HeadlessHost(const std::array<SerialChannel*, 5>& com, Keyboard& keyboard, Mouse& mouse);
  void Idle(double limit_s) override;
  void Wait(double seconds) override;
  bool QuitRequested() const override { return signals_.Raised(); }
  void UseKeyboard(Keyboard& keyboard) { keyboard_ = &keyboard; }

 private:
  std::array<SerialChannel*, 5> com_;
  Keyboard* keyboard_;
  Mouse* mouse_;
  QuitSignals signals_;
};

}  // namespace tavro
