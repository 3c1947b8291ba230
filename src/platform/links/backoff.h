// When to try a lost connection again: 1 s after the first failure, then
// twice as long each time up to a minute; back to 1 s once it worked.
#pragma once

#include <algorithm>

namespace tavro {

struct Backoff {
  double next_try_s = 0;  // monotonic seconds
  double delay_s = 1;

  static constexpr double kFirst = 1;
  static constexpr double kLongest = 60;

  bool Due(double now_s) const { return now_s >= next_try_s; }
  void Failed(double now_s) {
    next_try_s = now_s + delay_s;
    delay_s = std::min(delay_s * 2, kLongest);
  }
  void Succeeded() { delay_s = kFirst; }
};

}  // namespace tavro
