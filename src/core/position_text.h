// Coordinates and numbers in the fixed text form of a station row.
#pragma once

#include <string>

namespace tavro {

// "DDMM.hhN" / "DDMM.hhS" (columns 19-26 of a station row).
std::string LatitudeText(double lat);
// "DDDMM.hhW" / "DDDMM.hhE" from a west-positive longitude (columns 28-36).
std::string LongitudeText(double lon_west);
// A number for a fixed APRS field: rounded, limited to +-limit, the last
// width digits of the zero-padded absolute value, "-" first when negative.
std::string FieldNumber(double value, int width, double limit = 32000);

}  // namespace tavro
