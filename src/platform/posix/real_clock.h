// The machine's clock as the program's PC clock. Setting it never touches
// the system clock: the difference is kept and added to every reading.
#pragma once

#include <string>

#include "platform/clock.h"

namespace tavro {

class RealClock : public Clock {
 public:
  double Now() const override;
  std::string Date() const override;
  std::string Time() const override;
  std::string UtcDate() const override;
  std::string UtcTime() const override;
  // Bad texts leave the clock as it was.
  void Set(const std::string& date, const std::string& time) override;
  double Monotonic() const override;
  double offset_s() const { return offset_s_; }

 private:
  double WallSeconds() const;  // seconds since the epoch, with the offset
  double offset_s_ = 0;
};

}  // namespace tavro
