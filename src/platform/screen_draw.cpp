// The turtle draw-string language.
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/screen.h"

namespace tavro {

namespace {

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

}  // namespace

void Screen::DrawTo(long x, long y, bool blank, bool back) {
  if (!blank) ClippedLine(last_x_, last_y_, x, y, Ink(draw_colour_), 0xFFFF);
  if (!back) {
    last_x_ = static_cast<int>(Round(static_cast<double>(x)));
    last_y_ = static_cast<int>(Round(static_cast<double>(y)));
  }
}

// Units are scaled by S (quarter pixels), then turned by the angle as on
// the 4:3 screen: a pixel is DefaultAspect() as wide as it is high, so a
// turned horizontal run shrinks and a turned vertical run stretches.
void Screen::DrawMove(double dx, double dy, bool blank, bool back) {
  dx *= draw_scale_ / 4;
  dy *= draw_scale_ / 4;
  if (draw_angle_ != 0) {
    const double k = DefaultAspect();
    const double c = std::cos(draw_angle_ * kDegree), s = std::sin(draw_angle_ * kDegree);
    const double tx = dx * c + dy * s / k;
    const double ty = -dx * k * s + dy * c;
    dx = tx;
    dy = ty;
  }
  DrawTo(last_x_ + Round(dx), last_y_ + Round(dy), blank, back);
}

void Screen::Draw(std::string_view commands) {
  DrawReader in(commands);
  bool blank = false, back = false;
  double n = 0, m = 0;
  int ux = 0, uy = 0;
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
      DrawMove(ux * n, uy * n, blank, back);
    } else if (letter == 'M') {
      bool relative = false;
      if (in.Number(n, &relative) && in.Comma() && in.Number(m)) {
        if (relative)
          DrawMove(n, m, blank, back);
        else
          DrawTo(Round(n), Round(m), blank, back);
      }
    } else if (letter == 'C') {
      if (in.Number(n)) draw_colour_ = static_cast<int>(Round(n)) & 15;
    } else if (letter == 'T') {
      if (in.Letter() == 'A' && in.Number(n) && std::fabs(n) <= 360) draw_angle_ = n;
    } else if (letter == 'A') {
      if (in.Number(n) && n >= 0 && n <= 3) draw_angle_ = 90 * Round(n);
    } else if (letter == 'S') {
      if (in.Number(n) && n >= 1 && n <= 255) draw_scale_ = n;
    } else if (letter == 'P') {
      if (in.Number(n) && in.Comma() && in.Number(m)) {
        int x = last_x_, y = last_y_;
        Paint(x, y, static_cast<int>(Round(n)), static_cast<int>(Round(m)));
      }
    }
    blank = back = false;
  }
  Touch();
}

}  // namespace tavro
