#include <gtest/gtest.h>

#include <random>

#include "core/station_table.h"
#include "core/text.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

// Every position field, plain digits or not, reads exactly as the column
// rule with value() gives it.
TEST(ParseLinePosition, PlainDigitFieldsGiveExactlyTheValueRule) {
  auto by_rule = [](const std::string& line, int col, int len) {
    const int m = col + len;
    return Val(Mid(line, col, len)) + (10 * Val(Mid(line, m, 1)) + Val(Mid(line, m + 1, 4))) / 60;
  };
  std::mt19937 rng(5);
  // Besides digits: the neighbours of '0' and '9', and bytes with the top bit set.
  const std::string chars = "0123456789012345678901234567890123456789. -x/:\x80\xfa\xff";
  for (int n = 0; n < 20000; ++n) {
    std::string position = "3858.80N/07629.00W-";
    for (int col : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16})
      if (rng() % 3 == 0) position[static_cast<size_t>(col)] = chars[rng() % chars.size()];
    const std::string line = Fit("K1ABC     @231200z" + position, 80);
    const LinePosition p = ParseLinePosition(line);
    ASSERT_EQ(p.lat, by_rule(line, 19, 2)) << position;
    ASSERT_EQ(p.lon, by_rule(line, 28, 3)) << position;
  }
}

TEST(ParseLinePosition, ReadsHemispheresAndForgivesBlankDigits) {
  struct Case {
    std::string position;  // columns 19..37
    double lat, lon;
  };
  const Case cases[] = {
      {"3858.80N/07629.00W-", 38 + 58.8 / 60, 76 + 29.0 / 60},
      {"3858.80n/07629.00w-", 38 + 58.8 / 60, 76 + 29.0 / 60},
      {"3330.00S/15100.00E>", -33.5, -151},
      {"3330.00s/15100.00e>", -33.5, -151},
      {"3858.  N/07629.  W-", 38 + 58.0 / 60, 76 + 29.0 / 60},
      {"38 8.80N/076 9.00W-", 38 + 8.8 / 60, 76 + 9.0 / 60},
      {"ABCDEFGH/IJKLMNOPQ-", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string line = Fit("K1ABC     @231200z" + c.position, 80);
    const LinePosition p = ParseLinePosition(line);
    EXPECT_NEAR(p.lat, c.lat, 1e-9) << c.position;
    EXPECT_NEAR(p.lon, c.lon, 1e-9) << c.position;
  }
  const LinePosition p = ParseLinePosition(Fit("K1ABC     *231200z3858.80N\\07629.00Wk", 80));
  EXPECT_EQ(p.report_type, '*');
  EXPECT_EQ(p.symbol_code, "\\k");
  EXPECT_EQ(ParseLinePosition("short").symbol_code, "  ");
}

TEST(ReportAge, HoursSinceTheReportWithMonthWrapAndClamp) {
  struct Case {
    std::string utc_now;
    std::string field;  // column 11 onward: type, six digits, kind
    double tz, dst;
    double hours;
  };
  const Case cases[] = {
      {"010001z", "@312359z", -5, 0, 2.0 / 60},   // across the end of a month
      {"231500z", "@231200z", -5, 0, 3},
      {"231500z", "@231200Z", -5, 0, 3},
      {"231500z", "@123000h", -5, 0, 2.5},         // hours-minutes-seconds, today
      {"231500z", "@230700/", -5, 0, 3},           // local 07:00 EST is 12:00 UTC
      {"231500z", "@230800/", -5, -1, 3},          // local 08:00 EDT is 12:00 UTC
      {"231500z", "@201500z", -5, 0, 48},          // clamped
      {"231500z", "@231600z", -5, 0, 0},           // in the future
      {"231500z", "@231200 ", -5, 0, 0},           // unknown kind
      {"231500z", "@", -5, 0, 0},
  };
  for (const Case& c : cases) {
    test::TestStation ts;
    ts.st.core.UtcStamp = c.utc_now;
    ts.st.settings.TimeZone = c.tz;
    ts.st.settings.DstFlag = static_cast<int>(c.dst);
    EXPECT_NEAR(ReportAge(ts.st, c.field), c.hours, 1e-6) << c.utc_now << " " << c.field;
  }
}

}  // namespace
}  // namespace tavro
