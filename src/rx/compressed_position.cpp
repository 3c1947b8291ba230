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

// The course/speed or range text of the c and s bytes, appended to out.
void AppendCourseSpeed(std::string& out, int c, int s) {
  if (c >= 0 && c <= 89) {
    AppendFieldNumber(out, c * 4, 3);
    out += '/';
    AppendFieldNumber(out, std::pow(1.08, s) - 1, 3);
  } else if (c == 90) {
    out += "Rng";
    AppendFieldNumber(out, 2 * std::pow(1.08, s), 4);
  }
}

// The origin and fix-source text that replaces the comment, appended to
// out; false (nothing appended) to keep the comment.
bool AppendOrigin(std::string& out, int t) {
  static const char* const kOrigins[] = {"/0000/", "/BTxt/", "/APRS/", "/3333/",
                                         "/KPC3/", "/Pico/", "/Trkr/", "/Cngd/"};
  int origin = t & 7;
  int nmea = t & 24;
  if (origin < 4 || nmea == 0) return false;
  out += kOrigins[origin];
  out += (t & 32) ? "Good " : "Last ";
  out += nmea == 8 ? "GLL fix" : nmea == 16 ? "GGA fix" : "RMC fix";
  return true;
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

  // Put together in one text: the line up to the time stamp, position,
  // symbol, extension and comment.
  const std::string_view comment = MidView(line, ts_end + 14);
  std::string out = Left(line, ts_end);
  out.reserve(out.size() + 40 + comment.size());
  AppendLatitudeText(out, lat);
  out += table;
  AppendLongitudeText(out, lon);
  out += symbol;
  if ((t & 24) == 16) {
    out += "/A=";
    AppendFieldNumber(out, std::pow(1.0023, c * 91 + s), 6);
    out += ' ';
  } else {
    AppendCourseSpeed(out, c, s);
  }
  if (c >= 0) out += '/';
  if (!AppendOrigin(out, t)) out += comment;
  line = std::move(out);
}

}  // namespace tavro
