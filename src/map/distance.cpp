/*
 * Works out distance and bearing on a sphere where one degree of arc is 60 nautical miles, and
 * turns the pair into readout text.
 */
#include "map/distance.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"

namespace tavro {

namespace {
constexpr double kDegPerRad = 57.29583;

// Rounding can push a computed sine or cosine slightly past 1, where acos and the square root
// would give NaN.
double Clamp1(double v) { return std::clamp(v, -1.0, 1.0); }
}  // namespace

DistanceBearing GreatCircle(double lat1, double lon1, double lat2, double lon2) {
  DistanceBearing r;
  if (lon1 == lon2) {
    r.distance = std::fabs(lat1 - lat2) * 60;
    r.bearing = lat2 >= lat1 ? 0 : 180;
    return r;
  }
  const double p1 = lat1 / kDegPerRad, p2 = lat2 / kDegPerRad;
  const double dl = (lon2 - lon1) / kDegPerRad;
  const double c = Clamp1(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl));
  const double s = std::sqrt(1 - c * c);
  // s is a divisor below; points so close that c rounds to 1 report distance 0.
  if (s == 0) return r;
  // pi/2 - atan(v / sqrt(1 - v^2)) is acos(v); the acos form stays finite
  // where rounding takes |v| to 1.
  r.distance = 60 * kDegPerRad * std::acos(c);
  const double cp1 = std::cos(p1);
  if (cp1 == 0) return r;
  const double t = Clamp1((std::sin(p2) - std::sin(p1) * c) / (cp1 * s));
  const double b = kDegPerRad * std::acos(t);
  // acos gives only 0 to 180 degrees; a target to the west (sine above 0) takes the other half, so
  // 90 becomes 270.
  r.bearing = std::sin(dl) > 0 ? 360 - b : b;
  return r;
}

std::string DistanceReadout(const DistanceBearing& db, bool metric) {
  double value;
  std::string unit;
  if (metric) {
    value = db.distance * 1.8516;
    unit = "km";
    // 0.5 nautical miles is 0.9258 km and reads as 925.8 m.
    if (value < 1.6) value *= 1000, unit = "m ";
  } else {
    value = db.distance * 1.1508;
    unit = "mi";
    if (value < 0.2) value *= 5280, unit = "ft";
  }
  const long bearing = static_cast<long>(std::max(0.0, db.bearing));
  return Digits(bearing, 3) + Chr(248) + Left(LTrim(Str(value)), 5) + unit;
}

}  // namespace tavro
