#include "rx/compressed_position.h"

#include <cmath>

#include "core/position_text.h"
#include "core/text.h"

namespace tavro {

namespace {

int Base91(const std::string& line, int col) { return static_cast<unsigned char>(CharAt(line, col)) - 33; }

// Three base-91 digits from col; the fourth digit is not used.
double Base91Value(const std::string& line, int col) {
  return Base91(line, col) * 8281.0 + Base91(line, col + 1) * 91.0 + Base91(line, col + 2);
}

// The course/speed or range text of the c and s bytes.
std::string CourseSpeedText(int c, int s) {
  if (c >= 0 && c <= 89) return FieldNumber(c * 4, 3) + "/" + FieldNumber(std::pow(1.08, s) - 1, 3);
  if (c == 90) return "Rng" + FieldNumber(2 * std::pow(1.08, s), 4);
  return {};
}

// The origin and fix-source text that replaces the comment, or "" to keep it.
std::string OriginText(int t) {
  static const char* const kOrigins[] = {"/0000/", "/BTxt/", "/APRS/", "/3333/",
                                         "/KPC3/", "/Pico/", "/Trkr/", "/Cngd/"};
  int origin = t & 7;
  int nmea = t & 24;
  if (origin < 4 || nmea == 0) return {};
  std::string fix = (t & 32) ? "Good " : "Last ";
  const char* source = nmea == 8 ? "GLL fix" : nmea == 16 ? "GGA fix" : "RMC fix";
  return kOrigins[origin] + fix + source;
}

}  // namespace

void ExpandCompressed(char table, std::string& line, int ts_end) {
  if (table >= 'a' && table <= 'j') table = static_cast<char>(table - 'a' + '0');
  double lat = 90 - Base91Value(line, ts_end + 2) / 4186.0;
  double lon = 180 - Base91Value(line, ts_end + 6) / 2093.0;
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  char symbol = CharAt(line, ts_end + 10);
  int c = Base91(line, ts_end + 11);
  int s = Base91(line, ts_end + 12);
  int t = Base91(line, ts_end + 13);

  std::string extension = CourseSpeedText(c, s);
  if ((t & 24) == 16) extension = "/A=" + FieldNumber(std::pow(1.0023, c * 91 + s), 6) + " ";
  std::string comment = OriginText(t);
  if (comment.empty()) comment = Mid(line, ts_end + 14);

  std::string out = Left(line, ts_end);
  out.reserve(out.size() + 40 + comment.size());
  out += LatitudeText(lat);
  out += table;
  out += LongitudeText(lon);
  out += symbol;
  out += extension;
  if (c >= 0) out += '/';
  out += comment;
  line = std::move(out);
}

}  // namespace tavro
