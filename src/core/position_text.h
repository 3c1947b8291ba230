// Coordinates and numbers in the fixed text form of a station row.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

// "DDMM.hhN" / "DDMM.hhS" (columns 19-26 of a station row).
std::string LatitudeText(double lat);
// "DDDMM.hhW" / "DDDMM.hhE" from a west-positive longitude (columns 28-36).
std::string LongitudeText(double lon_west);
// The position of a station row read back: degrees north (columns 19-26)
// and degrees west (columns 28-36), from those columns alone.
double RowLatitude(std::string_view row);
double RowLongitude(std::string_view row);
// A number for a fixed APRS field: rounded, limited to +-limit, the last
// width digits of the zero-padded absolute value, "-" first when negative.
std::string FieldNumber(double value, int width, double limit = 32000);

// The same texts appended to out, for a text put together in one buffer.
void AppendLatitudeText(std::string& out, double lat);
void AppendLongitudeText(std::string& out, double lon_west);
void AppendFieldNumber(std::string& out, double value, int width, double limit = 32000);

}  // namespace tavro
