#include "core/clock_stamps.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/fake_platform.h"

namespace tavro {
namespace {

TEST(UpdateClock, StampsFollowTheZoneAcrossMidnightAndMonths) {
  struct Case {
    int year, month, day;
    double seconds;
    double tz;
    int dst;
    std::string local, utc;
  };
  const Case cases[] = {
      {2026, 12, 23, 12 * 3600 + 34 * 60 + 56, -5, 0, "231234", "231734z"},
      {2026, 12, 23, 20 * 3600 + 5 * 60, -5, 0, "232005", "240105z"},    // next day
      {2026, 7, 4, 21 * 3600, -5, -1, "042100", "050100z"},              // summer time adds 4
      {2026, 12, 31, 23 * 3600 + 59 * 60, -5, 0, "312359", "010459z"},   // next month
      {2026, 3, 1, 2 * 3600, 9, 0, "010200", "281700z"},                 // previous month
      {2024, 3, 1, 2 * 3600, 9, 0, "010200", "291700z"},                 // leap year
      {2026, 1, 1, 0, 1, 0, "010000", "312300z"},                        // previous year
      {2026, 12, 23, 10 * 3600, 5.5, 0, "231000", "230430z"},            // half-hour zone
      {2026, 12, 23, 10 * 3600, 0, 0, "231000", "231000z"},
  };
  for (const Case& c : cases) {
    test::TestStation ts;
    ts.fake.clock.SetLocal(c.year, c.month, c.day, c.seconds);
    ts.st.settings.TimeZone = c.tz;
    ts.st.settings.DstFlag = c.dst;
    UpdateClock(ts.st);
    EXPECT_EQ(ts.st.core.LocalStamp, c.local) << c.utc;
    EXPECT_EQ(ts.st.core.StatusStamp, c.local + " ");
    EXPECT_EQ(ts.st.core.UtcStamp, c.utc);
    EXPECT_EQ(ts.st.core.LocalHour, static_cast<int>(c.seconds) / 3600);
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
  }
  test::TestStation ts;
  ts.fake.clock.SetLocal(2026, 12, 31, 23 * 3600);
  ts.st.settings.TimeZone = -24;
  ts.st.settings.DstFlag = 0;
  UpdateClock(ts.st);
  EXPECT_EQ(ts.st.core.UtcStamp, "012300z");  // the largest zone still moves a whole day
}

}  // namespace
}  // namespace tavro
