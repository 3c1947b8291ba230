// The turtle draw-string language.
//
// A string is read once into steps and kept, keyed by its text: symbols
// draw the same few hundred strings over and over, and the reading does
// not depend on the pen, colour, angle or scale, which the steps then
// apply as the string would.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/line_steps.h"
#include "platform/screen.h"

namespace tavro {

namespace {

// Kept strings beyond this are dropped all at once: the symbols' strings
// come back at the next plot, a flood of one-off strings cannot grow it.
constexpr size_t kMaxDrawPrograms = 4096;

// Walks a draw string: letters, optional signed numbers, "," between the
// two numbers of M and P; blanks and ";" separate freely.
class DrawReader {
 public:
  explicit DrawReader(std::string_view text) : text_(text) {}

  // The next command letter in upper case, 0 at the end.
  char Letter() {
    Skip();
    if (pos_ >= text_.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
  }

  // A number if one follows; signed tells whether it had a "+" or "-".
  bool Number(double& value, bool* signed_out = nullptr) {
    Skip();
    size_t p = pos_;
    bool sign = p < text_.size() && (text_[p] == '+' || text_[p] == '-');
    bool negative = sign && text_[p] == '-';
    if (sign) ++p;
    size_t digits_at = p;
    double v = 0, scale = 0;
    for (; p < text_.size(); ++p) {
      char c = text_[p];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        v = v * 10 + (c - '0');
        if (scale) scale *= 10;
      } else if (c == '.' && !scale) {
        scale = 1;
      } else {
        break;
      }
    }
    if (p == digits_at || (p == digits_at + 1 && scale)) return false;
    pos_ = p;
    if (scale) v /= scale;
    value = negative ? -v : v;
    if (signed_out) *signed_out = sign;
    return true;
  }

  // Skips a "," if one follows.
  bool Comma() {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == ',') {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';' || text_[pos_] == '\t')) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

constexpr double kDegree = 3.141592653589793 / 180;

// Unit steps of U D L R E F G H, screen y downwards.
bool StepOf(char letter, int& ux, int& uy) {
  static const char kLetters[] = "UDLREFGH";
  static const int kX[] = {0, 0, -1, 1, 1, 1, -1, -1};
  static const int kY[] = {-1, 1, 0, 0, -1, 1, 1, -1};
  for (int i = 0; i < 8; ++i) {
    if (kLetters[i] == letter) {
      ux = kX[i];
      uy = kY[i];
      return true;
    }
  }
  return false;
}

using Step = Screen::DrawStep;

// The steps of a string: what each command does once its numbers are read
// and checked; commands whose numbers are missing or out of range drop out.
std::vector<Step> ReadDrawSteps(std::string_view commands) {
  std::vector<Step> steps;
  DrawReader in(commands);
  bool blank = false, back = false;
  double n = 0, m = 0;
  int ux = 0, uy = 0;
  auto add = [&](Step::Kind kind, double a, double b) {
    steps.push_back(Step{kind, blank, back, a, b, 0, 0});
  };
  for (char letter = in.Letter(); letter; letter = in.Letter()) {
    if (letter == 'B') {
      blank = true;
      continue;
    }
    if (letter == 'N') {
      back = true;
      continue;
    }
    if (StepOf(letter, ux, uy)) {
      if (!in.Number(n)) n = 1;
      add(Step::kMove, ux * n, uy * n);
    } else if (letter == 'M') {
      bool relative = false;
      if (in.Number(n, &relative) && in.Comma() && in.Number(m)) {
        if (relative)
          add(Step::kMove, n, m);
        else
          add(Step::kTo, n, m);
      }
    } else if (letter == 'C') {
      if (in.Number(n)) add(Step::kColour, n, 0);
    } else if (letter == 'T') {
      if (in.Letter() == 'A' && in.Number(n) && std::fabs(n) <= 360) add(Step::kAngle, n, 0);
    } else if (letter == 'A') {
      if (in.Number(n) && n >= 0 && n <= 3) add(Step::kQuarterTurns, n, 0);
    } else if (letter == 'S') {
      if (in.Number(n) && n >= 1 && n <= 255) add(Step::kScale, n, 0);
    } else if (letter == 'P') {
      if (in.Number(n) && in.Comma() && in.Number(m)) add(Step::kPaint, n, m);
    }
    blank = back = false;
  }
  return steps;
}

}  // namespace

void Screen::DrawTo(long x, long y, bool blank, bool back) {
  if (!blank) {
    if (OnPage(last_x_, last_y_) && x >= 0 && y >= 0 && x < kWidth && y < height_)
      SolidLineOnPage(last_x_, last_y_, x, y, Ink(draw_colour_));
    else
      ClippedLine(last_x_, last_y_, x, y, Ink(draw_colour_), 0xFFFF);
  }
  if (!back) {
    // As Round of the whole number: itself, a far-off point held far off.
    last_x_ = static_cast<int>(std::clamp(x, -kFarPoint, kFarPoint));
    last_y_ = static_cast<int>(std::clamp(y, -kFarPoint, kFarPoint));
  }
}

// Units are scaled by S (quarter pixels), then turned by the angle as on
// the 4:3 screen: a pixel is DefaultAspect() as wide as it is high, so a
// turned horizontal run shrinks and a turned vertical run stretches.
void Screen::DrawMove(double dx, double dy, bool blank, bool back) {
  dx *= draw_scale_ / 4;
  dy *= draw_scale_ / 4;
  if (draw_angle_ != 0) {
    if (draw_angle_ != turn_angle_) {
      turn_cos_ = std::cos(draw_angle_ * kDegree);
      turn_sin_ = std::sin(draw_angle_ * kDegree);
      turn_angle_ = draw_angle_;
    }
    const double k = DefaultAspect();
    const double c = turn_cos_, s = turn_sin_;
    const double tx = dx * c + dy * s / k;
    const double ty = -dx * k * s + dy * c;
    dx = tx;
    dy = ty;
  }
  DrawTo(last_x_ + Round(dx), last_y_ + Round(dy), blank, back);
}

namespace {

// The stamp of a string: the pixels each drawn line sets, stepped as
// LineSteps steps them, at scale 4 without a turn from the pen at (0, 0).
// None for strings that turn, scale, move to a point or fill, or that are
// too large to keep.
void MakeStamp(Screen::DrawProgram& program) {
  constexpr long kMaxLine = 1024;
  constexpr size_t kMaxPixels = 4096;
  long x = 0, y = 0;
  long left = 0, right = 0, top = 0, bottom = 0;
  int colour = 16;
  std::vector<Screen::DrawProgram::Pixel> pixels;
  for (const Step& step : program.steps) {
    switch (step.kind) {
      case Step::kMove: {
        const long nx = x + step.whole_a, ny = y + step.whole_b;
        if (!step.blank) {
          if (std::labs(step.whole_a) > kMaxLine || std::labs(step.whole_b) > kMaxLine) return;
          left = std::min({left, x, nx});
          right = std::max({right, x, nx});
          top = std::min({top, y, ny});
          bottom = std::max({bottom, y, ny});
          StepLine(x, y, nx, ny, [&](long px, long py) {
            pixels.push_back({static_cast<int32_t>(py * Screen::kWidth + px), static_cast<uint8_t>(colour)});
          });
          if (pixels.size() > kMaxPixels) return;
        }
        if (!step.back) {
          x = nx;
          y = ny;
        }
        break;
      }
      case Step::kColour: colour = static_cast<int>(step.whole_a) & 15; break;
      case Step::kAngle:
        if (step.a != 0) return;
        break;
      case Step::kQuarterTurns:
        if (step.whole_a != 0) return;
        break;
      case Step::kScale:
        if (step.a != 4) return;
        break;
      case Step::kTo:
      case Step::kPaint: return;
    }
    if (std::labs(x) > kMaxLine * 4 || std::labs(y) > kMaxLine * 4) return;
  }
  program.stamp = true;
  program.pixels = std::move(pixels);
  program.left = static_cast<int>(left);
  program.right = static_cast<int>(right);
  program.top = static_cast<int>(top);
  program.bottom = static_cast<int>(bottom);
  program.end_x = static_cast<int>(x);
  program.end_y = static_cast<int>(y);
  program.end_colour = colour == 16 ? -1 : colour;
}

}  // namespace

const Screen::DrawProgram& Screen::DrawSteps(std::string_view commands) {
  auto it = draw_programs_.find(commands);
  if (it != draw_programs_.end()) return it->second;
  if (draw_programs_.size() >= kMaxDrawPrograms) draw_programs_.clear();
  DrawProgram program;
  program.steps = ReadDrawSteps(commands);
  for (DrawStep& step : program.steps) {
    step.whole_a = Round(step.a);
    step.whole_b = Round(step.b);
  }
  MakeStamp(program);
  return draw_programs_.emplace(std::string(commands), std::move(program)).first->second;
}

bool Screen::DrawStamp(const DrawProgram& program) {
  if (!program.stamp || draw_scale_ != 4 || draw_angle_ != 0) return false;
  if (last_x_ + program.left < 0 || last_x_ + program.right >= kWidth || last_y_ + program.top < 0 ||
      last_y_ + program.bottom >= height_)
    return false;
  // The pen is inside the lines' extent, so it is on the page too.
  uint8_t* const pen = Row(last_y_) + last_x_;
  uint8_t inks[17];
  for (int c = 0; c < 16; ++c) inks[c] = Ink(c);
  inks[16] = Ink(draw_colour_);
  // Locals: the byte stores could otherwise alias the pixel list's bounds.
  const DrawProgram::Pixel* p = program.pixels.data();
  const DrawProgram::Pixel* const end = p + program.pixels.size();
  for (; p != end; ++p) pen[p->offset] = inks[p->colour];
  last_x_ += program.end_x;
  last_y_ += program.end_y;
  if (program.end_colour >= 0) draw_colour_ = program.end_colour;
  return true;
}

void Screen::Draw(std::string_view commands) {
  const DrawProgram& program = DrawSteps(commands);
  if (DrawStamp(program)) {
    Touch();
    return;
  }
  for (const DrawStep& step : program.steps) {
    switch (step.kind) {
      case DrawStep::kMove:
        // Scale 4 is one pixel a unit: the rounded units are the move.
        if (draw_scale_ == 4 && draw_angle_ == 0)
          DrawTo(last_x_ + step.whole_a, last_y_ + step.whole_b, step.blank, step.back);
        else
          DrawMove(step.a, step.b, step.blank, step.back);
        break;
      case DrawStep::kTo: DrawTo(Round(step.a), Round(step.b), step.blank, step.back); break;
      case DrawStep::kColour: draw_colour_ = static_cast<int>(Round(step.a)) & 15; break;
      case DrawStep::kAngle: draw_angle_ = step.a; break;
      case DrawStep::kQuarterTurns: draw_angle_ = 90 * Round(step.a); break;
      case DrawStep::kScale: draw_scale_ = step.a; break;
      case DrawStep::kPaint: {
        int x = last_x_, y = last_y_;
        Paint(x, y, static_cast<int>(Round(step.a)), static_cast<int>(Round(step.b)));
        break;
      }
    }
  }
  Touch();
}

}  // namespace tavro
