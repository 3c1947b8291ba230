#include "core/position_text.h"

#include <cmath>

#include "core/text.h"

namespace tavro {

namespace {

// Degrees and minutes with two decimals, carried in whole hundredths so that
// 59.996 minutes rounds up into the next degree instead of "60.00".
std::string DegreesMinutes(double degrees, int degree_digits) {
  double hundredths = std::round(std::fabs(degrees) * 6000.0);
  if (!std::isfinite(hundredths) || hundredths > 1e9) hundredths = 0;
  long total = static_cast<long>(hundredths);
  return Digits(total / 6000, degree_digits) + Digits(total % 6000 / 100, 2) + "." + Digits(total % 100, 2);
}

}  // namespace

std::string LatitudeText(double lat) { return DegreesMinutes(lat, 2) + (lat < 0 ? "S" : "N"); }

std::string LongitudeText(double lon_west) {
  return DegreesMinutes(lon_west, 3) + (lon_west < 0 ? "E" : "W");
}

std::string FieldNumber(double value, int width, double limit) {
  double n = std::round(value);
  if (!std::isfinite(n)) n = 0;
  if (n > limit) n = limit;
  if (n < -limit) n = -limit;
  std::string text = Digits(static_cast<long>(std::fabs(n)), width);
  if (n < 0) SetChar(text, 1, '-');
  return text;
}

}  // namespace tavro
