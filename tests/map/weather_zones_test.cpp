/*
 * Draws alert zones, the wind field and the alert line on a fake screen and reads single pixels
 * back. The fixture fixes the view, the local time and five map labels; alerts are then written as
 * traffic lines, and DrawAlertZones matches the names in them with the labels. CommaField, which
 * takes such a line apart field by field, is tested by itself.
 */
#include "map/weather_zones.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "map/alert_line.h"
#include "map/map_fixture.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

class WeatherZonesTest : public ::testing::Test {
 protected:
  WeatherZonesTest() {
    ts.fake.screen.SetMode(9);
    test::UseMapScreen(ts);
    st.core.ScreenMode = 9;
    st.map.MapCenterLat = 39;
    st.map.MapCenterLon = 77;
    // Centre and range have to be set before UpdateViewScale, since PixelAt and the drawing both
    // depend on the resulting scale.
    st.map.MapRange = 64;
    UpdateViewScale(st);
    // The 23rd at 12:00, the moment against which the alerts' expiry stamps are judged.
    st.core.LocalStamp = "231200";
    Label(1, "MD_Z011", 39, 77, 20);
    Label(2, "MD_Z012", 39.5, 78, 20);
    Label(3, "VA_Z001", 38.5, 76, 20);
    Label(4, "MD_STATE", 39.2, 76.5, 10);
    Label(5, "Baltimore", 39.3, 76.6, 64);
  }
  void Label(int i, const std::string& text, double lat, double lon, double threshold) {
    MapLabel& l = st.map.Slots[0].Labels[static_cast<size_t>(i)];
    l = {Fit(text, 12), lat, lon, threshold};
    // Labels count from 1, so the highest index used is also the count.
    st.map.Slots[0].LabelCount = std::max(st.map.Slots[0].LabelCount, i);
  }
  int PixelAt(double lat, double lon) const {
    // Rounds to the nearest pixel, so a label's position gives the centre of its zone.
    return ts.fake.screen.Point(static_cast<int>(std::lround(Xval(st, lon))), static_cast<int>(std::lround(Yval(st, lat))));
  }
  void Alert(int row, const std::string& text) { st.table.TrafficLines[static_cast<size_t>(row)] = Fit(text, 80); }
  test::TestStation ts;
  Station& st = ts.st;
};

TEST(CommaField, FieldsInTurnAndTheLastOneAgain) {
  const std::string text = "A,BB,,CCC{12";
  // The position is 1-based and moved on by each call; at the last field it stays usable and gives
  // that field again.
  int pos = 1;
  EXPECT_EQ(CommaField(text, pos), "A");
  EXPECT_EQ(CommaField(text, pos), "BB");
  // Two commas in a row make an empty field rather than being skipped as one.
  EXPECT_EQ(CommaField(text, pos), "");
  EXPECT_EQ(CommaField(text, pos), "CCC");  // the message number is not part of it
  EXPECT_EQ(CommaField(text, pos), "CCC");
  int p2 = 1;
  EXPECT_EQ(CommaField("", p2), "");
}

TEST_F(WeatherZonesTest, ActiveAlertsDrawTheirZonesInTheSeverityColour) {
  Alert(1, "NWS-W>APRS:!231800z,MD_Z011,VA_Z001");  // column 12 "!", expires 23 18:00
  Alert(2, "NWS-A>APRS:?231100z,MD_Z012");          // expired at 11:00
  DrawAlertZones(st, st.map.Slots[0].LabelCount);
  EXPECT_EQ(PixelAt(39, 77), 4);
  EXPECT_EQ(PixelAt(38.5, 76), 4);
  EXPECT_EQ(PixelAt(39.5, 78), 0);
  // Baltimore is a label in view, but no alert names it.
  EXPECT_EQ(PixelAt(39.3, 76.6), 0);
}

TEST_F(WeatherZonesTest, NewerCancelBlacksOutAnOlderAlertAndStateAlertsCoverTheState) {
  Alert(1, "NWS-W>APRS:!231800z,MD_Z011");
  Alert(2, "NWS-C>APRS:-231800z,MD_Z011");
  Alert(3, "NWS-D>APRS:*231800z,MD_STATE");
  // TrafficIndex names the newest row, so the cancel in row 2 is newer than the alert in row 1,
  // and the drill in row 3 is newer still.
  st.table.TrafficIndex = 3;  // row 1 is the oldest
  DrawAlertZones(st, st.map.Slots[0].LabelCount);
  EXPECT_EQ(PixelAt(39.5, 78), 5);  // every MD zone in the drill colour
  // The state alert matches labels by their state, so the Virginia zone stays black.
  EXPECT_EQ(PixelAt(38.5, 76), 0);
  EXPECT_EQ(PixelAt(39.2, 76.5), 5);
}

TEST_F(WeatherZonesTest, OutlinesOnlyInScreenModeTwo) {
  st.core.ScreenMode = 2;
  Alert(1, "NWS-W>APRS:!231800z,MD_Z011");
  DrawAlertZones(st, st.map.Slots[0].LabelCount);
  EXPECT_EQ(PixelAt(39, 77), 0);
  // The expected radius in pixels; it grows with MapScale.
  const double r = 10 * st.map.MapScale / 51;
  const int x = static_cast<int>(std::lround(Xval(st, 77) + r)), y = static_cast<int>(std::lround(Yval(st, 39)));
  int edge = 0;
  // Looks one pixel to either side, since the circle's edge may round differently from this
  // calculation.
  for (int dx = -1; dx <= 1; ++dx) edge = std::max(edge, ts.fake.screen.Point(x + dx, y));
  EXPECT_EQ(edge, 4);
}

TEST_F(WeatherZonesTest, WindFieldIsGridDotsAndArrowsTowardTheWind) {
  DrawWindField(st);
  int dots = 0, arrows = 0;
  // The grid has 13 rows, y = 16 to 304, and 21 columns, x = 20 to 620.
  for (int y = 16; y <= 316; y += 24)
    for (int x = 20; x <= 640; x += 30) {
      if (ts.fake.screen.Point(x + 1, y) == 9) ++dots;
      if (ts.fake.screen.Point(x + 3, y) == 7) ++arrows;
    }
  EXPECT_EQ(dots, 13 * 20 + 13);  // the last column at 620 keeps its dot at 621 too
  // Without a station reporting wind there are dots but no arrows.
  EXPECT_EQ(arrows, 0);
  st.table.StationCount = 1;
  st.table.StationLine[1] = Fit("K1WX      @231200z3900.00N/07700.00W_090/020g025t050", 80);
  // Clears the first drawing so that the pixels checked next come from the second.
  ts.fake.screen.Cls();
  DrawWindField(st);
  // East wind: arrows point right of their grid points.
  EXPECT_EQ(ts.fake.screen.Point(20 + 8, 16), 7);
  EXPECT_NE(ts.fake.screen.Point(20 - 8, 16), 7);
}

TEST_F(WeatherZonesTest, AlertLineRunsAcrossAboveTheStatusLines) {
  DrawAlertLine(st, 6);
  // The last pixel row above the bottom three text rows.
  const int y = (st.core.TextRows - 3) * ts.fake.screen.CellHeight() - 1;
  for (int x : {0, 320, 639}) EXPECT_EQ(ts.fake.screen.Point(x, y), 6) << x;
  EXPECT_EQ(ts.fake.screen.Point(320, y - 2), 0);
}

}  // namespace
}  // namespace tavro
