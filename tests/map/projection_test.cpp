/*
 * Checks the arithmetic that ties latitude and longitude to screen pixels, and the cursor and
 * distance readouts built on it. The fixture sets up a station with a map screen; a test then
 * picks a view, projects points or moves the cursor, and reads back map state or pixels. A view
 * has to be set before anything is projected, because the scale derives from its centre and range.
 * Longitudes are positive to the west throughout, so a point further east has a smaller longitude
 * and a larger x.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "map/cursor.h"
#include "map/distance.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map_fixture.h"

namespace tavro {
namespace {

struct ProjectionTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  void SetUp() override { test::UseMapScreen(t); }
  // The cosine of the centre latitude narrows a degree of longitude, to about half at 60 degrees;
  // 57.296 converts degrees to radians. UpdateViewScale comes last so that it runs on the new
  // centre and range.
  void View(double lat, double lon, double range) {
    st.map.MapCenterLat = lat;
    st.map.MapCenterLon = lon;
    st.map.MapRange = range;
    st.map.CenterCos = std::cos(lat / 57.296);
    UpdateViewScale(st);
  }
};

// At range 1 on the equator a degree spans 10000 rows and 13714 columns. Two degrees east still
// project, to 27748; a little further and the result becomes 20000, with the sign telling the
// side.
TEST_F(ProjectionTest, FarPointsAreCutOffOnlyBeyondTwiceTheRange) {
  View(0, 10, 1);
  EXPECT_NEAR(Xval(st, 8), 2 * 10000 * 1.3714 + 320, 1e-6);  // exactly 2 x range east
  EXPECT_EQ(Xval(st, 7.999), 20000);
  EXPECT_EQ(Xval(st, 12.001), -20000);
  EXPECT_EQ(Yval(st, -2.001), 20000);
  EXPECT_EQ(Yval(st, 2.001), -20000);
  EXPECT_DOUBLE_EQ(Xval(st, 10), 320);
  EXPECT_DOUBLE_EQ(Yval(st, 0), 175);
}

TEST_F(ProjectionTest, ScreenToMapInvertsTheProjection) {
  struct Case { double lat, lon, range, vfac, ycen; };
  const Case cases[] = {{38.98, 76.48, 64, 1, 175}, {-33.9, -151.2, 2, 1, 175},
                        {60, 0.5, 1024, 0.5714286, 100}, {0.1, -179.9, 0.125, 1, 175}};
  for (const Case& c : cases) {
    // The vertical scale and centre go in before View, so they are in place when UpdateViewScale
    // runs.
    st.core.VerticalScale = c.vfac;
    st.core.VerticalCentre = c.ycen;
    View(c.lat, c.lon, c.range);
    // The offset grows with the range, so the test point stays near the screen centre at each
    // scale: range / 200 degrees is 50 rows at vertical scale 1, far inside the cut-off.
    const double lat = c.lat + c.range / 200, lon = c.lon - c.range / 150;
    const GeoPoint g = ScreenToMap(st, Xval(st, lon), Yval(st, lat));
    EXPECT_NEAR(g.lat, lat, 1e-9) << c.lat;
    EXPECT_NEAR(g.lon, lon, 1e-9) << c.lon;
  }
}

TEST_F(ProjectionTest, PerspectiveKeepsTheBottomEdgeAndMeetsAtTheHorizon) {
  const ScreenPoint bottom = Perspective(st, 100, 350);
  EXPECT_NEAR(bottom.x, 100, 1e-9);
  EXPECT_NEAR(bottom.y, 350, 1e-9);
  // A point infinitely far up converges on the vanishing point at column 320, row 175, whatever
  // its x was.
  const ScreenPoint far = Perspective(st, 0, -1e9);
  EXPECT_NEAR(far.x, 320, 1e-3);
  EXPECT_NEAR(far.y, 175, 1e-3);
  // Points below the screen are held at y = 360.
  const ScreenPoint below = Perspective(st, 320, 5000);
  EXPECT_DOUBLE_EQ(below.y, Perspective(st, 320, 360).y);
}

TEST_F(ProjectionTest, CursorStepAtRangeOneIsTwoThousandthsOfADegree) {
  View(40, 75, 1);
  st.map.CursorLat = 40;
  st.map.CursorLon = 75;
  ASSERT_TRUE(CursorKey(st, "8"));
  EXPECT_NEAR(st.map.CursorLat, 40.002, 1e-12);
  ASSERT_TRUE(CursorKey(st, "4"));  // west: the longitude grows
  EXPECT_NEAR(st.map.CursorLon, 75.002, 1e-12);
  // Escape puts the cursor back on the view centre. A key that the cursor does not handle returns
  // false.
  ASSERT_TRUE(CursorKey(st, "\x1b"));
  EXPECT_EQ(st.map.CursorLat, 40);
  EXPECT_FALSE(CursorKey(st, "X"));
}

// Degrees and minutes run together: 38.98 is 38 degrees and 0.98 * 60 = 58.80 minutes. Longitude
// 190 folds to -170, hence 170 E, while 540 and -540 fold to 180 and keep their own sign's letter.
TEST_F(ProjectionTest, CursorReadoutUsesTheStationLineLayout) {
  EXPECT_EQ(FormatPosition(38.98, 76.48), "3858.80N/07628.80W");
  EXPECT_EQ(FormatPosition(-33.5, -151.25), "3330.00S/15115.00E");
  EXPECT_EQ(FormatPosition(10.999999, 190), "1100.00N/17000.00E");  // no 60.00 minutes; folded
  // Far-out longitudes fold in one step instead of a turn at a time.
  EXPECT_EQ(FormatPosition(38.98, 540), "3858.80N/18000.00W");
  EXPECT_EQ(FormatPosition(38.98, -540), "3858.80N/18000.00E");
  EXPECT_EQ(FormatPosition(38.98, 360 * 1e6 + 76.5), "3858.80N/07630.00W");
  EXPECT_EQ(Mid(FormatPosition(38.98, -1e308), 1, 9), "3858.80N/");
  EXPECT_EQ(Mid(FormatPosition(38.98, HUGE_VAL), 10), "00000.00W");
  View(38.98, 76.48, 64);
  SetCursor(st, 38.98, 76.48);
  EXPECT_EQ(st.map.CursorPositionText, "3858.80N/07628.80W");
  EXPECT_EQ(st.platform.screen->TextAt(2, 3, 8), "3858.80N");
  EXPECT_EQ(st.platform.screen->TextAt(3, 2, 9), "07628.80W");
}

TEST_F(ProjectionTest, CursorIsDrawnByExclusiveOrAndErasedByTheSecondDraw) {
  View(38.98, 76.48, 1);
  Screen& s = *st.platform.screen;
  SetCursor(st, 38.98, 76.48);
  EXPECT_EQ(s.Point(320 + 4, 175), 14);
  SetCursor(st, 40.98, 76.48);  // far off: nothing drawn, the old one erased
  EXPECT_EQ(s.Point(320 + 4, 175), 0);
  // Two degrees north at range 1 would be a row near -20000; the cursor is held at -50 instead.
  EXPECT_EQ(st.map.CursorY, -50);
}

TEST(GreatCircle, CasesOfTheMapCentreReadout) {
  struct Case { double lat1, lon1, lat2, lon2, distance, bearing; };
  const Case cases[] = {
      {40, 75, 39, 75, 60, 180},         // straight south
      {40, 75, 40, 75, 0, 0},            // on the centre
      {40, 75, 41.5, 75, 90, 0},         // straight north
      {0, 0, 0, -1, 60, 90},             // east along the equator (west positive)
      {0, 0, 0, 1, 60, 270},             // west
      {38.98, 76.48, 40.64, 73.78, 159.4, 50.5},  // Annapolis to New York
  };
  for (const Case& c : cases) {
    const DistanceBearing db = GreatCircle(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(db.distance, c.distance, 0.2) << c.lat2 << " " << c.lon2;
    EXPECT_NEAR(db.bearing, c.bearing, 0.2) << c.lat2 << " " << c.lon2;
  }
}

// Distances go in as nautical miles. Here 0.15 statute miles is 0.15 * 5280 = 792 feet, and 1 km
// reads as 1000 m. Digits are cut, not rounded: 123.456 gives 123.4 and bearing 359.9 gives 359.
TEST(DistanceReadout, UnitsFollowTheSize) {
  const std::string deg = Chr(248);
  EXPECT_EQ(DistanceReadout({0.15 / 1.1508, 45}, false), "045" + deg + "792ft");
  EXPECT_EQ(DistanceReadout({0.25 / 1.1508, 45}, false), "045" + deg + ".25mi");
  EXPECT_EQ(DistanceReadout({12.3 / 1.1508, 7}, false), "007" + deg + "12.3mi");
  EXPECT_EQ(DistanceReadout({1 / 1.8516, 270}, true), "270" + deg + "1000m ");
  EXPECT_EQ(DistanceReadout({123.456 / 1.8516, 359.9}, true), "359" + deg + "123.4km");
}

TEST_F(ProjectionTest, CentreToCursorShowsTheReadoutAndRemembersItsLines) {
  View(40, 75, 64);
  SetCursor(st, 39, 75);
  EXPECT_NEAR(CentreToCursor(st, true), 60, 1e-9);
  const std::string row = st.platform.screen->TextRow(st.core.TextRows);
  // One degree south is 60 nautical miles, or 69.048 statute miles, cut to 69.04.
  EXPECT_EQ(row.substr(0, 11), "180" + Chr(248) + "69.04mi");
  EXPECT_TRUE(st.map.CursorLine.drawn);
  EXPECT_TRUE(st.map.BearingLine.drawn);
  EXPECT_NEAR(st.map.BearingLine.y2, 175 + 16 / 60.0 * 10000 / 64, 0.5);  // 16 mi south
  // Rings: the first at 49 pixels, labelled with a quarter of the range.
  EXPECT_EQ(st.platform.screen->Point(320 + 49 + 1, 175), 0);
  EXPECT_NE(st.platform.screen->TextRow((36 + 175) / st.core.RowHeight).find(" 16"), std::string::npos);
}

}  // namespace
}  // namespace tavro
