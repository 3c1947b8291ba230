// A DF report in the own row is drawn as a bearing line from the station:
// toward the bearing, as long as the range digit says, solid at quality 8.
#include <gtest/gtest.h>

#include <cmath>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/df_unit.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

class DfBearingLineTest : public ::testing::Test {
 protected:
  DfBearingLineTest() {
    ts.fake.screen.SetMode(9);
    ts.fake.screen.SetTextRows(43);
    st.core.TextRows = 43;
    st.core.RowHeight = 8;
    st.map.MapCenterLat = 39;
    st.map.MapCenterLon = 77;
    st.map.MapRange = 64;
    UpdateViewScale(st);
    st.table.StationLine[0] = Fit("N0CALL    @231200z3900.00N/07700.00W>000/000", 80);
  }
  int YellowAt(double dx, double dy) const {
    const int x = static_cast<int>(std::lround(Xval(st, 77) + dx)), y = static_cast<int>(std::lround(Yval(st, 39) + dy));
    int found = 0;
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) found += ts.fake.screen.Point(x + ox, y + oy) == 14;
    return found;
  }
  test::TestStation ts;
  Station& st = ts.st;
};

TEST_F(DfBearingLineTest, ReportFromTheUnitDrawsItsBearing) {
  std::string& own = st.table.StationLine[0];
  FormatDfReport(st, 90, 8, 8, "/DSInc DF", own);
  ASSERT_EQ(Mid(own, 45, 8), "/090/868");
  PlotStation(st, 0, 0, "", 0, 0);
  const double px = 32 * st.map.MapScale / 60 / 2;  // halfway along 64 nm, in pixels
  EXPECT_GT(YellowAt(px * st.map.LongitudeFactor, 0) + YellowAt(px, 0), 0);  // east of the station
  EXPECT_EQ(YellowAt(-px, 0), 0);
  EXPECT_EQ(YellowAt(0, -px), 0);
}

TEST_F(DfBearingLineTest, ExpiredReportDrawsNoLine) {
  std::string& own = st.table.StationLine[0];
  FormatDfReport(st, 90, 8, 8, "/DSInc DF", own);
  st.devices.df.DfReportTime = 1;
  st.core.Now = 9000;
  ExpireDfReport(st);
  PlotStation(st, 0, 0, "", 0, 0);
  const double px = 32 * st.map.MapScale / 60 / 2;
  EXPECT_EQ(YellowAt(px * st.map.LongitudeFactor, 0) + YellowAt(px, 0), 0);
}

}  // namespace
}  // namespace tavro
