/*
 * Every wall-clock reading starts in WallSeconds, which adds offset_s_ to the system time; the
 * result is split into local or UTC fields and formatted as text. Set runs the other way, from
 * text to local fields to epoch seconds, and folds the difference into offset_s_ for later
 * readings to pick up. Monotonic bypasses the offset, so setting the clock does not disturb
 * measured intervals.
 */
#include "platform/posix/real_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tavro {

namespace {

std::tm LocalTm(double epoch_s) {
  // Floor, not truncation, keeps times before the epoch in the right second: -0.5 becomes -1, not
  // 0.
  std::time_t t = static_cast<std::time_t>(std::floor(epoch_s));
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::tm UtcTm(double epoch_s) {
  std::time_t t = static_cast<std::time_t>(std::floor(epoch_s));
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

std::string DateText(const std::tm& tm) {
  // Room for three fields of any int value: no truncation is possible.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string TimeText(const std::tm& tm) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// "mm-dd-yyyy" into tm; false when malformed or out of range.
bool ParseDate(const std::string& text, std::tm& tm) {
  int m = 0, d = 0, y = 0;
  char tail = 0;
  // The extra %c catches trailing text: "01-02-2024x" converts four items and is rejected.
  if (std::sscanf(text.c_str(), "%2d-%2d-%4d%c", &m, &d, &y, &tail) != 3) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1980 || y > 2099) return false;
  tm.tm_mon = m - 1, tm.tm_mday = d, tm.tm_year = y - 1900;
  return true;
}

// "hh:mm:ss" (seconds optional) into tm.
bool ParseTime(const std::string& text, std::tm& tm) {
  int h = 0, mi = 0, s = 0;
  char tail = 0;
  int n = std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &tail);
  if (n != 2 && n != 3) return false;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
  tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = n == 3 ? s : 0;
  return true;
}

}  // namespace

double RealClock::WallSeconds() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() + offset_s_;
}

// Seconds since local midnight by the clock's fields: 01:02:03.5 gives 3723.5.
double RealClock::Now() const {
  double wall = WallSeconds();
  std::tm tm = LocalTm(wall);
  double fraction = wall - std::floor(wall);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction;
}

std::string RealClock::Date() const { return DateText(LocalTm(WallSeconds())); }
std::string RealClock::Time() const { return TimeText(LocalTm(WallSeconds())); }
std::string RealClock::UtcDate() const { return DateText(UtcTm(WallSeconds())); }
std::string RealClock::UtcTime() const { return TimeText(UtcTm(WallSeconds())); }

void RealClock::Set(const std::string& date, const std::string& time) {
  double wall = WallSeconds();
  // Starting from the current fields lets an empty date or time keep its present value.
  std::tm tm = LocalTm(wall);
  if (!date.empty() && !ParseDate(date, tm)) return;
  if (!time.empty() && !ParseTime(time, tm)) return;
  // The flag copied from now may be wrong for the new date, so mktime is left to work out daylight
  // saving.
  tm.tm_isdst = -1;
  // wall already includes the old offset, so only the difference is added: wall 1000.25 and target
  // 4600 raise the offset by 3600.
  std::time_t target = std::mktime(&tm);
  if (target == static_cast<std::time_t>(-1)) return;
  // Keep the fraction of the running second so readings stay smooth.
  offset_s_ += static_cast<double>(target) + (wall - std::floor(wall)) - wall;
}

double RealClock::Monotonic() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tavro
