// The pixels of a line from (x1, y1) to (x2, y2), first end to last: one
// per step along the longer axis, the other axis stepping when the error
// term runs out. Shared by every line the screen draws, so a line kept as
// pixels is the line drawn.
#pragma once

#include <cstdlib>
#include <utility>

namespace tavro {

template <class Plot>
void StepLine(long x1, long y1, long x2, long y2, Plot&& plot) {
  long dx = std::labs(x2 - x1), dy = std::labs(y2 - y1);
  const bool steep = dy > dx;
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
    std::swap(dx, dy);
  }
  const long sx = x2 >= x1 ? 1 : -1;
  const long sy = y2 >= y1 ? 1 : -1;
  long error = dx / 2;
  long y = y1;
  for (long x = x1;; x += sx) {
    if (steep)
      plot(y, x);
    else
      plot(x, y);
    if (x == x2) break;
    error -= dy;
    if (error < 0) {
      y += sy;
      error += dx;
    }
  }
}

}  // namespace tavro
