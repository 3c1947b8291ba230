#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/posix/real_clock.h"

namespace tavro {
namespace {

int SecondsOfText(const std::string& hhmmss) {
  return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(3, 2)) * 60 +
         std::stoi(hhmmss.substr(6, 2));
}

TEST(RealClock, ReadingsAgreeWithEachOtherAndTheSystem) {
  RealClock clock;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[16];
  std::strftime(date, sizeof date, "%m-%d-%Y", &tm);
  double now = clock.Now();
  int text = SecondsOfText(clock.Time());
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400);
  EXPECT_LE(std::fabs(now - text), 1.0 + 1e-6);
  if (tm.tm_hour != 23 || tm.tm_min != 59) {
    EXPECT_EQ(clock.Date(), date);
  }
}

TEST(RealClock, SetMovesOnlyTheProgramsReadingsAndKeepsRunning) {
  RealClock clock;
  std::time_t before = std::time(nullptr);
  clock.Set("07-04-2030", "10:20:30");
  EXPECT_EQ(clock.Date(), "07-04-2030");
  EXPECT_NEAR(clock.Now(), 10 * 3600 + 20 * 60 + 30, 1.0);
  EXPECT_LE(std::labs(static_cast<long>(std::time(nullptr) - before)), 2L);  // system untouched

  clock.Set("", "23:00:00");  // keeps the date
  EXPECT_EQ(clock.Date(), "07-04-2030");
  EXPECT_EQ(clock.Time().substr(0, 5), "23:00");
  clock.Set("12-25-2031", "");  // keeps the time of day
  EXPECT_EQ(clock.Date(), "12-25-2031");
  EXPECT_EQ(clock.Time().substr(0, 5), "23:00");
}

TEST(RealClock, MalformedTextsLeaveTheClockAlone) {
  RealClock clock;
  clock.Set("01-02-2029", "08:00:00");
  for (auto [date, time] : {std::pair{"13-01-2029", ""}, {"", "25:00:00"}, {"junk", ""},
                            {"", "8"}, {"01-02-2029x", ""}, {"", "10:61:00"}}) {
    clock.Set(date, time);
    EXPECT_EQ(clock.Date(), "01-02-2029") << date << "|" << time;
    EXPECT_EQ(clock.Time().substr(0, 2), "08") << date << "|" << time;
  }
}

// Whatever zone the machine is set to, the UTC texts are the true UTC.
TEST(RealClock, UtcReadingsIgnoreTheMachinesZone) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  for (const char* zone : {"EST5", "UTC0", "JST-9"}) {
    setenv("TZ", zone, 1);
    tzset();
    RealClock clock;
    clock.Set("06-15-2027", "10:25:00");
    std::time_t t = std::time(nullptr) + static_cast<std::time_t>(clock.offset_s());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char expected[16];
    std::strftime(expected, sizeof expected, "%H:%M", &utc);
    EXPECT_EQ(clock.UtcTime().substr(0, 5), expected) << zone;
    const int shift = (SecondsOfText(clock.UtcTime()) - SecondsOfText(clock.Time()) + 86400) % 86400;
    EXPECT_NEAR(shift, std::string(zone) == "EST5" ? 5 * 3600 : std::string(zone) == "JST-9" ? 15 * 3600 : 0, 2) << zone;
  }
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(RealClock, MonotonicNeverGoesBackWhenTheClockIsSet) {
  RealClock clock;
  double a = clock.Monotonic();
  clock.Set("", "00:00:01");
  double b = clock.Monotonic();
  EXPECT_GE(b, a);
  EXPECT_LT(b - a, 1.0);
}

}  // namespace
}  // namespace tavro
