// Reading a station row's position and the age of its report.
#include <algorithm>

#include "core/position_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"

namespace tavro {

namespace {

// The usual field of plain digits ("DDMM.mm"), read as Val reads it: the
// same whole numbers and the same one division for the decimals. Every
// station row is read this way at each commit, so the test and the sum
// walk the characters once.
template <int DegLen>
bool PlainDegrees(std::string_view line, int deg_col, double& degrees) {
  constexpr int kLen = DegLen + 5;  // degrees, "MM.mm"
  if (line.size() < static_cast<size_t>(deg_col - 1 + kLen)) return false;
  const char* f = line.data() + (deg_col - 1);
  unsigned d[kLen];
  unsigned bad = 0;
#pragma GCC unroll 8
  for (int i = 0; i < kLen; ++i) {
    d[i] = static_cast<unsigned char>(f[i]) - static_cast<unsigned>('0');
    if (i != DegLen + 2) bad |= d[i] > 9 ? 1u : 0u;
  }
  if (bad || f[DegLen + 2] != '.') return false;
  int whole = 0;
#pragma GCC unroll 3
  for (int i = 0; i < DegLen; ++i) whole = whole * 10 + static_cast<int>(d[i]);
  const int hundredths = static_cast<int>(d[DegLen + 1] * 100 + d[DegLen + 3] * 10 + d[DegLen + 4]);
  const double minutes = 10 * static_cast<double>(d[DegLen]) + hundredths / 100.0;
  degrees = whole + minutes / 60;
  return true;
}

template <int DegLen>
double Degrees(std::string_view line, int deg_col) {
  double degrees = 0;
  if (PlainDegrees<DegLen>(line, deg_col, degrees)) return degrees;
  const int minutes_col = deg_col + DegLen;
  const double minutes = 10 * Val(MidView(line, minutes_col, 1)) + Val(MidView(line, minutes_col + 1, 4));
  return Val(MidView(line, deg_col, DegLen)) + minutes / 60;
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
  const char code[2] = {CharAt(line, 27), CharAt(line, 37)};
  p.symbol_code.assign(code, 2);
  p.lat = RowLatitude(line);
  p.lon = RowLongitude(line);
  return p;
}

double RowLatitude(std::string_view line) {
  const double lat = Degrees<2>(line, 19);
  return HemisphereIs(line, 26, 'S') ? -lat : lat;
}

double RowLongitude(std::string_view line) {
  const double lon = Degrees<3>(line, 28);
  return HemisphereIs(line, 36, 'E') ? -lon : lon;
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
