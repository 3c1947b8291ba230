#include "core/clock_stamps.h"

#include <cmath>

#include "core/station.h"
#include "core/text.h"

namespace tavro {

namespace {

// A zone with daylight saving moves the date by a few days at most; a
// larger offset can only come from damaged settings and counts as none.
constexpr double kMaxZoneHours = 48;
constexpr int kMaxDayShift = 3;

int DaysInMonth(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// The day of the month after moving by one day, within the calendar of
// the UTC date (month and year).
int ShiftDay(int day, int step, int month, int year) {
  if (step > 0) return day >= DaysInMonth(month, year) ? 1 : day + 1;
  if (day > 1) return day - 1;
  return DaysInMonth(month == 1 ? 12 : month - 1, month == 1 ? year - 1 : year);
}

}  // namespace

// The stamps start from the true UTC of the clock; the local ones are UTC
// moved by the station's zone and summer-time flag.
void UpdateClock(Station& st) {
  CoreState& c = st.core;
  const Clock& clock = *st.platform.clock;
  const std::string date = clock.UtcDate();  // mm-dd-yyyy
  const std::string time = clock.UtcTime();  // hh:mm:ss
  const int month = IVal(MidView(date, 1, 2));
  const int year = IVal(MidView(date, 7, 4));
  const int utc_day = IVal(MidView(date, 4, 2));
  const int hour = IVal(MidView(time, 1, 2));
  const int minute = IVal(MidView(time, 4, 2));
  // Rebuilt in their own buffers: no temporary texts.
  c.UtcStamp.clear();
  AppendDigits(c.UtcStamp, utc_day, 2);
  AppendDigits(c.UtcStamp, hour, 2);
  AppendDigits(c.UtcStamp, minute, 2);
  c.UtcStamp.push_back('z');

  // Minutes of the local day; a zone of half an hour moves the minutes too.
  double offset = st.settings.TimeZone - st.settings.DstFlag;
  if (!std::isfinite(offset) || std::fabs(offset) > kMaxZoneHours) offset = 0;
  int day = utc_day;
  long local = std::lround(hour * 60 + minute + offset * 60);
  for (int i = 0; i < kMaxDayShift && local < 0; ++i) local += 1440, day = ShiftDay(day, -1, month, year);
  for (int i = 0; i < kMaxDayShift && local >= 1440; ++i) local -= 1440, day = ShiftDay(day, 1, month, year);
  c.LocalHour = static_cast<int>(local / 60);
  c.LocalStamp.clear();
  AppendDigits(c.LocalStamp, day, 2);
  AppendDigits(c.LocalStamp, local / 60, 2);
  AppendDigits(c.LocalStamp, local % 60, 2);
  c.StatusStamp.assign(c.LocalStamp).push_back(' ');
}

}  // namespace tavro
