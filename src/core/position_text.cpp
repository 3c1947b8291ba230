/*
 * Builds coordinate and number fields by appending to a caller's buffer; the forms that return a
 * string wrap the appending ones. Digits are made from the absolute value, and the sign shows only
 * as the hemisphere letter or a leading minus.
 */
#include "core/position_text.h"

#include <cmath>

#include "core/text.h"

namespace tavro {

namespace {

// Degrees and minutes with two decimals, carried in whole hundredths so that
// 59.996 minutes rounds up into the next degree instead of "60.00".
void AppendDegreesMinutes(std::string& out, double degrees, int degree_digits) {
  // 49.5 degrees gives 297000: 49 whole degrees, then 3000 left over, printed as 30.00.
  double hundredths = std::round(std::fabs(degrees) * 6000.0);
  if (!std::isfinite(hundredths) || hundredths > 1e9) hundredths = 0;
  long total = static_cast<long>(hundredths);
  AppendDigits(out, total / 6000, degree_digits);
  AppendDigits(out, total % 6000 / 100, 2);
  out += '.';
  AppendDigits(out, total % 100, 2);
}

}  // namespace

void AppendLatitudeText(std::string& out, double lat) {
  AppendDegreesMinutes(out, lat, 2);
  out += lat < 0 ? 'S' : 'N';
}

void AppendLongitudeText(std::string& out, double lon_west) {
  AppendDegreesMinutes(out, lon_west, 3);
  out += lon_west < 0 ? 'E' : 'W';
}

void AppendFieldNumber(std::string& out, double value, int width, double limit) {
  double n = std::round(value);
  // Must come before the limits: an infinite value becomes 0, not the limit.
  if (!std::isfinite(n)) n = 0;
  if (n > limit) n = limit;
  if (n < -limit) n = -limit;
  const size_t at = out.size();
  AppendDigits(out, static_cast<long>(std::fabs(n)), width);
  // The minus replaces the first digit so the width holds: -5 in width 3 goes from 005 to -05.
  if (n < 0 && out.size() > at) out[at] = '-';
}

std::string LatitudeText(double lat) {
  std::string text;
  AppendLatitudeText(text, lat);
  return text;
}

std::string LongitudeText(double lon_west) {
  std::string text;
  AppendLongitudeText(text, lon_west);
  return text;
}

std::string FieldNumber(double value, int width, double limit) {
  std::string text;
  AppendFieldNumber(text, value, width, limit);
  return text;
}

}  // namespace tavro
