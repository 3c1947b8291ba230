#include "core/clock_stamps.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/fake_platform.h"

namespace tavro {
namespace {

// The fake clock's time is the true UTC (a machine set to UTC); the local
// stamps follow the station's zone and summer-time flag from it.
TEST(UpdateClock, UtcIsTheClocksAndLocalFollowsTheZoneAcrossMidnightAndMonths) {
  struct Case {
    int year, month, day;
    double utc_seconds;
    double tz;
    int dst;
    std::string local, utc;
    int local_hour;
  };
  const Case cases[] = {
      {2026, 12, 23, 17 * 3600 + 34 * 60 + 56, -5, 0, "231234", "231734z", 12},
      {2026, 12, 24, 1 * 3600 + 5 * 60, -5, 0, "232005", "240105z", 20},  // local is the day before
      {2026, 7, 5, 1 * 3600, -5, -1, "042100", "050100z", 21},            // summer time: UTC less 4
      {2027, 1, 1, 4 * 3600 + 59 * 60, -5, 0, "312359", "010459z", 23},   // previous month and year
      {2026, 2, 28, 17 * 3600, 9, 0, "010200", "281700z", 2},             // next month
      {2024, 2, 28, 17 * 3600, 9, 0, "290200", "281700z", 2},             // leap year
      {2026, 12, 23, 4 * 3600 + 30 * 60, 5.5, 0, "231000", "230430z", 10},  // half-hour zone
      {2026, 12, 23, 10 * 3600 + 25 * 60, 0, 0, "231025", "231025z", 10},
  };
  for (const Case& c : cases) {
    test::TestStation ts;
    ts.fake.clock.SetLocal(c.year, c.month, c.day, c.utc_seconds);
    ts.st.settings.TimeZone = c.tz;
    ts.st.settings.DstFlag = c.dst;
    UpdateClock(ts.st);
    EXPECT_EQ(ts.st.core.LocalStamp, c.local) << c.utc;
    EXPECT_EQ(ts.st.core.StatusStamp, c.local + " ");
    EXPECT_EQ(ts.st.core.UtcStamp, c.utc);
    EXPECT_EQ(ts.st.core.LocalHour, c.local_hour) << c.utc;
  }
}

// A damaged zone must not hold the program in the day count: the stamps
// come out in their form and the zone counts as none.
TEST(UpdateClock, AnyZoneEndsWithWellFormedStamps) {
  const double zones[] = {1e300, -1e300, 1e12, -1e11, 49, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (double zone : zones) {
    test::TestStation ts;
    ts.fake.clock.SetLocal(2026, 12, 23, 10 * 3600);
    ts.st.settings.TimeZone = zone;
    UpdateClock(ts.st);
    EXPECT_EQ(ts.st.core.UtcStamp, "231000z") << zone;
    EXPECT_EQ(ts.st.core.LocalStamp, "231000") << zone;
  }
  test::TestStation ts;
  ts.fake.clock.SetLocal(2026, 12, 31, 23 * 3600);  // the fake clock's UTC
  ts.st.settings.TimeZone = -24;
  ts.st.settings.DstFlag = 0;
  UpdateClock(ts.st);
  EXPECT_EQ(ts.st.core.UtcStamp, "312300z");
  EXPECT_EQ(ts.st.core.LocalStamp, "302300");  // the largest zone still moves a whole day
}

}  // namespace
}  // namespace tavro
