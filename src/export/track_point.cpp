/*
 * Turns fixed-column station rows into track points and recognises such rows among the lines of
 * history, backup and log files. StationRowOfLine checks a line and brings it to the 80-column
 * form; PointFromRow then takes position, stamp, symbol and comment from it and lets ReadMotion
 * search the comment. Stamps lack part of the date, so a reference time supplies the rest. Columns
 * are counted from 1 throughout, and unknown numbers are NaN.
 */
#include "export/track_point.h"

#include <cctype>
#include <cmath>
#include <ctime>

#include "core/station_table.h"
#include "core/text.h"

namespace tavro {

namespace {

constexpr double kFutureSlack = 12 * 3600.0;

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool DigitsAt(std::string_view s, int col, int n) {
  for (int i = 0; i < n; ++i)
    if (!Digit(CharAt(s, col + i))) return false;
  return true;
}

// Position digits; an ambiguous position blanks the last ones.
bool PositionDigitsAt(std::string_view s, int col, int n) {
  for (int i = 0; i < n; ++i)
    if (!Digit(CharAt(s, col + i)) && CharAt(s, col + i) != ' ') return false;
  return true;
}

int Number(std::string_view s, int col, int n) { return IVal(MidView(s, col, n)); }

std::tm UtcOf(double epoch) {
  const std::time_t t = static_cast<std::time_t>(std::floor(epoch));
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

// The epoch of a date and time; NaN when the day is not in that month.
double EpochOf(int year, int month0, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month0, tm.tm_mday = day;
  tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second;
  // timegm normalises its argument, so 31 April comes back as 1 May and the changed day gives it
  // away.
  const double epoch = static_cast<double>(timegm(&tm));
  if (tm.tm_mday != day) return kUnknown;
  return epoch;
}

// For day 31 with a reference of 5 March, 31 March is too far ahead and 31 February does not
// exist, so 31 January is the result.
double DayStampTime(int day, int hour, int minute, double reference) {
  if (day < 1 || day > 31 || hour > 23 || minute > 59) return kUnknown;
  const std::tm ref = UtcOf(reference);
  int year = ref.tm_year + 1900;
  int month = ref.tm_mon;
  // A month back at a time until the day exists and is not in the future.
  for (int tries = 0; tries < 13; ++tries) {
    const double t = EpochOf(year, month, day, hour, minute, 0);
    if (!std::isnan(t) && t <= reference + kFutureSlack) return t;
    if (--month < 0) month = 11, --year;
  }
  return kUnknown;
}

double TimeStampTime(int hour, int minute, int second, double reference) {
  if (hour > 23 || minute > 59 || second > 60) return kUnknown;
  const std::tm ref = UtcOf(reference);
  double t = EpochOf(ref.tm_year + 1900, ref.tm_mon, ref.tm_mday, hour, minute, second);
  // A stamp of 235950 read at 00:10 would lie almost a day ahead, so it is moved to the day
  // before.
  if (t > reference + kFutureSlack) t -= 86400;
  return t;
}

bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

}  // namespace

double StampTime(std::string_view stamp, double reference) {
  if (stamp.size() < 7 || !DigitsAt(stamp, 1, 6) || !std::isfinite(reference)) return kUnknown;
  const int a = Number(stamp, 1, 2), b = Number(stamp, 3, 2), c = Number(stamp, 5, 2);
  switch (stamp[6]) {
    case 'z':
    case '/':
      return DayStampTime(a, b, c, reference);
    case 'h':
      return TimeStampTime(a, b, c, reference);
    default:
      return kUnknown;
  }
}

void ReadMotion(std::string_view comment, char symbol, TrackPoint& point) {
  // "088/036" gives course 88 and speed 36. The "_" symbol is excluded because there the same form
  // means wind.
  if (symbol != '_' && DigitsAt(comment, 1, 3) && CharAt(comment, 4) == '/' && DigitsAt(comment, 5, 3)) {
    const int course = Number(comment, 1, 3);
    // 000 is a course not known; 360 is north.
    if (course >= 1 && course <= 360) point.course = course % 360;
    // The speed is kept even when the course is 000 and stays unknown.
    point.speed_knots = Number(comment, 5, 3);
  }
  const int at = Instr(comment, "/A=");
  if (at > 0) {
    // A minus sign takes the place of one digit: "/A=001234" is 1234 feet, "/A=-00123" is -123.
    const int digits = CharAt(comment, at + 3) == '-' ? 5 : 6;
    const int first = at + 3 + (6 - digits);
    if (DigitsAt(comment, first, digits)) {
      const int feet = Number(comment, first, digits);
      point.altitude_ft = digits == 5 ? -feet : feet;
    }
  }
}

bool PointFromRow(std::string_view row, double reference, TrackPoint& point) {
  const LinePosition pos = ParseLinePosition(row);
  // The point is not touched until all position checks have passed, so a false return leaves the
  // caller's value as it was.
  if (!std::isfinite(pos.lat) || !std::isfinite(pos.lon)) return false;
  if (pos.lat == 0 && pos.lon == 0) return false;
  if (std::fabs(pos.lat) > 90 || std::fabs(pos.lon) > 180) return false;
  point = TrackPoint{};
  // An unreadable stamp does not fail the row here; the time is NaN and the caller must test it.
  point.time = StampTime(MidView(row, 12, 7), reference);
  point.lat = pos.lat;
  // The parsed longitude counts west as positive, a TrackPoint counts east.
  point.lon = -pos.lon;
  point.symbol = std::string(MidView(row, 27, 1)) + std::string(MidView(row, 37, 1));
  point.comment = std::string(RTrimView(MidView(row, 38)));
  ReadMotion(point.comment, CharAt(row, 37), point);
  return true;
}

bool StationRowOfLine(std::string_view line, std::string& row) {
  if (line.substr(0, 2) == "p,") line.remove_prefix(2);
  // The replay reads rows that carry a local stamp before the UTC one.
  std::string text = CharAt(line, 30) == '.' ? std::string(MidView(line, 1, 10)) + std::string(MidView(line, 18))
                                             : std::string(line);
  for (int col = 1; col <= 9; ++col)
    if (OneOf(CharAt(text, col), ">:,")) return false;
  if (!DigitsAt(text, 12, 6) || !OneOf(CharAt(text, 18), "z/h")) return false;
  // Latitude as in "4903.50N" in columns 19 to 26. Only the minutes may be blanked, the degrees
  // must be digits; the longitude below follows the same rule with three degree digits.
  if (!DigitsAt(text, 19, 2) || !PositionDigitsAt(text, 21, 2) || CharAt(text, 23) != '.' ||
      !PositionDigitsAt(text, 24, 2) ||
      !OneOf(CharAt(text, 26), "NSns"))
    return false;
  if (!DigitsAt(text, 28, 3) || !PositionDigitsAt(text, 31, 2) || CharAt(text, 33) != '.' ||
      !PositionDigitsAt(text, 34, 2) ||
      !OneOf(CharAt(text, 36), "EWew"))
    return false;
  row = Fit(text, 80);
  return true;
}

bool MonitorLogRow(std::string_view line) {
  // call (or ">" + addressee for an own message), then the local stamp
  const bool own = CharAt(line, 1) == '>';
  if (line.size() < 17 || CharAt(line, 1) == ' ' || (!own && CharAt(line, 10) != ' ')) return false;
  // An own message has its ">" in column 1, so the search for forbidden characters starts behind
  // it.
  for (int col = own ? 2 : 1; col <= 9; ++col)
    if (OneOf(CharAt(line, col), ">:")) return false;
  return DigitsAt(line, 11, 6);
}

std::string IsoTime(double epoch) {
  // The epoch must be finite, since it is converted to an integer time; callers have to drop NaN
  // times first.
  const std::tm tm = UtcOf(epoch);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace tavro
