// Lines, boxes, circles and arcs, and the flood fill.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/line_steps.h"
#include "platform/screen.h"

namespace tavro {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Lines longer than this are clipped before stepping, so a far-off map
// point costs no more than a line across the screen.
constexpr long kMaxSteps = 4096;

// Clips the segment to a margin around the page (Liang-Barsky); returns the
// parameter range [t0, t1] that lies inside, false when none does.
bool ClipParameters(double x1, double y1, double x2, double y2, double w, double h, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + 2, w + 1 - x1, y1 + 2, h + 1 - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  return t0 <= t1;
}

// |a| within 0..2 pi; 2 pi itself stays, so an arc 0..2 pi is whole.
double NormaliseAngle(double a) {
  a = std::fabs(a);
  return a > kTwoPi ? std::fmod(a, kTwoPi) : a;
}

bool InArc(double t, double start, double end) {
  if (start <= end) return t >= start - 1e-9 && t <= end + 1e-9;
  return t >= start - 1e-9 || t <= end + 1e-9;
}

}  // namespace

uint16_t Screen::LineSteps(long x1, long y1, long x2, long y2, uint8_t ink, uint16_t style, uint16_t mask) {
  StepLine(x1, y1, x2, y2, [&](long x, long y) {
    if (style & mask) Plot(static_cast<int>(x), static_cast<int>(y), ink);
    mask = mask == 1 ? 0x8000 : static_cast<uint16_t>(mask >> 1);
  });
  return mask;
}

void Screen::SolidLineOnPage(long x1, long y1, long x2, long y2, uint8_t ink) {
  uint8_t* page = pages_[active_].data();
  if (y1 == y2) {
    std::fill(page + y1 * kWidth + std::min(x1, x2), page + y1 * kWidth + std::max(x1, x2) + 1, ink);
    return;
  }
  if (x1 == x2) {
    for (long y = std::min(y1, y2), end = std::max(y1, y2); y <= end; ++y) page[y * kWidth + x1] = ink;
    return;
  }
  long dx = std::labs(x2 - x1), dy = std::labs(y2 - y1);
  if (dx == dy) {
    // LineSteps' error term steps y with every x on a diagonal.
    const long step = (y2 >= y1 ? kWidth : -kWidth) + (x2 >= x1 ? 1 : -1);
    uint8_t* p = page + y1 * kWidth + x1;
    for (long i = 0; i <= dx; ++i, p += step) *p = ink;
    return;
  }
  // The same steps as LineSteps, without the page test of each pixel.
  StepLine(x1, y1, x2, y2, [page, ink](long x, long y) { page[y * kWidth + x] = ink; });
}

void Screen::ClippedLine(long ax, long ay, long bx, long by, uint8_t ink, uint16_t style) {
  if (style == 0xFFFF && ax >= 0 && ay >= 0 && bx >= 0 && by >= 0 && ax < kWidth && bx < kWidth &&
      ay < height_ && by < height_) {
    SolidLineOnPage(ax, ay, bx, by, ink);
    return;
  }
  uint16_t mask = 0x8000;
  long steps = std::max(std::labs(bx - ax), std::labs(by - ay));
  if (steps > kMaxSteps) {
    double t0, t1;
    if (!ClipParameters(ax, ay, bx, by, kWidth, height_, t0, t1)) return;
    long skipped = Round(t0 * steps);
    for (int i = 0; i < skipped % 16; ++i) mask = mask == 1 ? 0x8000 : static_cast<uint16_t>(mask >> 1);
    double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
    long cx1 = ax + Round(t0 * dx), cy1 = ay + Round(t0 * dy);
    bx = ax + Round(t1 * dx);
    by = ay + Round(t1 * dy);
    ax = cx1;
    ay = cy1;
  }
  LineSteps(ax, ay, bx, by, ink, style, mask);
}

void Screen::Line(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  last_x_ = x2;
  last_y_ = y2;
  ClippedLine(x1, y1, x2, y2, Ink(colour), style);
  Touch();
}

void Screen::Box(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  uint8_t ink = Ink(colour);
  uint16_t mask = 0x8000;
  const int xs[2] = {std::max(std::min(x1, x2), -1), std::min(std::max(x1, x2), kWidth)};
  const int ys[2] = {std::max(std::min(y1, y2), -1), std::min(std::max(y1, y2), height_)};
  mask = LineSteps(xs[0], ys[0], xs[1], ys[0], ink, style, mask);
  mask = LineSteps(xs[1], ys[0], xs[1], ys[1], ink, style, mask);
  mask = LineSteps(xs[1], ys[1], xs[0], ys[1], ink, style, mask);
  LineSteps(xs[0], ys[1], xs[0], ys[0], ink, style, mask);
  last_x_ = x2;
  last_y_ = y2;
  Touch();
}

void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
  last_x_ = x2;
  last_y_ = y2;
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kWidth - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), height_ - 1);
  if (left > right) return;  // wholly left or right of the page
  const uint8_t ink = Ink(colour);
  for (int y = top; y <= bottom; ++y) std::fill(Row(y) + left, Row(y) + right + 1, ink);
  Touch();
}

// Outline of an ellipse with radii rx, ry: x steps where the curve is flat,
// y steps where it is steep, so the outline is one pixel wide and closed.
// Only steps that can land on the page are visited.
void Screen::EllipsePoints(int cx, int cy, double rx, double ry, double start, double end, bool arc,
                           uint8_t ink) {
  auto plot4 = [&](long dx, long dy) {
    for (int q = 0; q < 4; ++q) {
      long px = q & 1 ? -dx : dx, py = q & 2 ? -dy : dy;
      if ((q & 1 && dx == 0) || (q & 2 && dy == 0)) continue;
      long x = cx + px, y = cy + py;
      if (x < 0 || y < 0 || x >= kWidth || y >= height_) continue;
      if (arc) {
        // The parametric angle of the point, counter-clockwise from the right.
        double t = rx > 0 && ry > 0 ? std::atan2(-py * rx, px * ry)
                                    : std::atan2(static_cast<double>(-py), static_cast<double>(px));
        if (t < 0) t += kTwoPi;
        if (!InArc(t, start, end)) continue;
      }
      Row(static_cast<int>(y))[x] = ink;
    }
  };
  const double diag = std::sqrt(rx * rx + ry * ry);
  const long flat_end = diag > 0 ? static_cast<long>(std::ceil(rx * rx / diag)) : 0;
  const long steep_end = diag > 0 ? static_cast<long>(std::ceil(ry * ry / diag)) : 0;
  auto visit = [](long centre, long limit, long extent, auto&& step) {
    // Offsets d in [0, limit] with centre + d or centre - d on [0, extent).
    long lo1 = std::max(0L, -centre), hi1 = std::min(limit, extent - 1 - centre);
    long lo2 = std::max(0L, centre - (extent - 1)), hi2 = std::min(limit, centre);
    for (long d = lo1; d <= hi1; ++d) step(d);
    for (long d = lo2; d <= hi2; ++d)
      if (d < lo1 || d > hi1) step(d);
  };
  visit(cx, std::min(flat_end, Round(rx)), kWidth, [&](long dx) {
    double f = rx > 0 ? 1.0 - (dx / rx) * (dx / rx) : 0.0;
    plot4(dx, Round(ry * std::sqrt(std::max(f, 0.0))));
  });
  visit(cy, std::min(steep_end, Round(ry)), height_, [&](long dy) {
    double f = ry > 0 ? 1.0 - (dy / ry) * (dy / ry) : 0.0;
    plot4(Round(rx * std::sqrt(std::max(f, 0.0))), dy);
  });
}

void Screen::Circle(double x, double y, double radius, int colour, double start, double end, double aspect) {
  const long cx = Round(x), cy = Round(y);
  last_x_ = static_cast<int>(cx);
  last_y_ = static_cast<int>(cy);
  if (aspect < 0) aspect = DefaultAspect();
  radius = std::fabs(radius);
  const double rx = aspect <= 1 ? radius : radius / aspect;
  const double ry = aspect <= 1 ? radius * aspect : radius;
  const uint8_t ink = Ink(colour);
  const bool arc = start != 0 || end != 0;
  const double a = NormaliseAngle(start), b = NormaliseAngle(end);
  // A circle wholly off the page, or around the whole page, shows nothing.
  const bool outside = cx + rx < 0 || cx - rx >= kWidth || cy + ry < 0 || cy - ry >= height_;
  if (!outside && rx < 1e7 && ry < 1e7)
    EllipsePoints(static_cast<int>(std::clamp(cx, -20000000L, 20000000L)),
                  static_cast<int>(std::clamp(cy, -20000000L, 20000000L)), Round(rx) * 1.0,
                  Round(ry) * 1.0, a, b, arc, ink);
  if (arc && (start < 0 || end < 0)) {
    // A negative angle also draws the radius to that end of the arc.
    for (double t : {start, end}) {
      if (t >= 0) continue;
      double ang = NormaliseAngle(t);
      long ex = cx + Round(Round(rx) * std::cos(ang));
      long ey = cy - Round(Round(ry) * std::sin(ang));
      ClippedLine(cx, cy, ex, ey, ink, 0xFFFF);
    }
  }
  Touch();
}

// Span fill with an explicit stack: every pixel reachable from the seed
// through 4-neighbours that are not of the border colour takes the fill,
// whatever colour it had, and no pixel is visited twice.
void Screen::Paint(int x, int y, int fill, int border) {
  last_x_ = x;
  last_y_ = y;
  const uint8_t ink = Ink(fill), edge = Ink(border);
  if (!OnPage(x, y) || Row(y)[x] == edge) return;
  paint_marks_.resize(static_cast<size_t>(kWidth) * 350);
  if (++paint_number_ == 0) {
    std::fill(paint_marks_.begin(), paint_marks_.end(), 0);
    paint_number_ = 1;
  }
  const uint16_t mark = paint_number_;
  auto open = [&](int px, int py) {
    return Row(py)[px] != edge && paint_marks_[static_cast<size_t>(py) * kWidth + px] != mark;
  };
  std::vector<std::pair<int, int>>& stack = paint_stack_;
  stack.assign(1, {x, y});
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < kWidth - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      Row(sy)[px] = ink;
      paint_marks_[static_cast<size_t>(sy) * kWidth + px] = mark;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height_) continue;
      for (int px = left; px <= right; ++px) {
        if (!open(px, ny)) continue;
        stack.emplace_back(px, ny);
        while (px < right && open(px + 1, ny)) ++px;
      }
    }
  }
  Touch();
}

}  // namespace tavro
