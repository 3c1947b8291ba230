// Reading a station row's position and the age of its report.
#include <algorithm>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"

namespace tavro {

namespace {

bool Digit(std::string_view line, int col) {
  const char c = line[static_cast<size_t>(col - 1)];
  return c >= '0' && c <= '9';
}

int DigitAt(std::string_view line, int col) { return line[static_cast<size_t>(col - 1)] - '0'; }

// The usual field of plain digits ("DDMM.mm"), read as Val reads it: the
// same whole numbers and the same one division for the decimals.
bool PlainDegrees(std::string_view line, int deg_col, int deg_len, double& degrees) {
  const int m = deg_col + deg_len;
  if (line.size() < static_cast<size_t>(m + 4)) return false;
  for (int col = deg_col; col < m + 2; ++col)
    if (!Digit(line, col)) return false;
  if (line[static_cast<size_t>(m + 1)] != '.' || !Digit(line, m + 3) || !Digit(line, m + 4)) return false;
  int whole = 0;
  for (int col = deg_col; col < m; ++col) whole = whole * 10 + DigitAt(line, col);
  const int hundredths = DigitAt(line, m + 1) * 100 + DigitAt(line, m + 3) * 10 + DigitAt(line, m + 4);
  const double minutes = 10 * static_cast<double>(DigitAt(line, m)) + hundredths / 100.0;
  degrees = whole + minutes / 60;
  return true;
}

double Degrees(std::string_view line, int deg_col, int deg_len) {
  double degrees = 0;
  if (PlainDegrees(line, deg_col, deg_len, degrees)) return degrees;
  const int minutes_col = deg_col + deg_len;
  const double minutes = 10 * Val(MidView(line, minutes_col, 1)) + Val(MidView(line, minutes_col + 1, 4));
  return Val(MidView(line, deg_col, deg_len)) + minutes / 60;
}

// The hemisphere letter at col, in either case.
bool HemisphereIs(std::string_view line, int col, char upper) {
  const char c = CharAt(line, col);
  return c == upper || c == upper - 'A' + 'a';
}

double UtcDay(const Station& st) { return Val(MidView(st.core.UtcStamp, 1, 2)); }

}  // namespace

LinePosition ParseLinePosition(std::string_view line) {
  LinePosition p;
  p.report_type = CharAt(line, 11);
  p.symbol_code = std::string(1, CharAt(line, 27)) + CharAt(line, 37);
  p.lat = Degrees(line, 19, 2);
  if (HemisphereIs(line, 26, 'S')) p.lat = -p.lat;
  p.lon = Degrees(line, 28, 3);
  if (HemisphereIs(line, 36, 'E')) p.lon = -p.lon;
  return p;
}

double ReportAge(const Station& st, std::string_view field8) {
  const char kind = CharAt(field8, 8);
  if (kind != 'h' && kind != '/' && kind != 'z' && kind != 'Z') return 0;
  const std::string& utc = st.core.UtcStamp;
  const double now = UtcDay(st) * 24 + Val(MidView(utc, 3, 2)) + Val(MidView(utc, 5, 2)) / 60;
  double report = 0;
  if (kind == 'h') {
    report = UtcDay(st) * 24 + Val(MidView(field8, 2, 2)) + Val(MidView(field8, 4, 2)) / 60;
  } else {
    report = Val(MidView(field8, 2, 2)) * 24 + Val(MidView(field8, 4, 2)) + Val(MidView(field8, 6, 2)) / 60;
  }
  if (kind == '/') report -= st.settings.TimeZone - st.settings.DstFlag;
  double age = now - report;
  if (age < -59) age += 744;
  return std::clamp(age, 0.0, 48.0);
}

}  // namespace tavro
