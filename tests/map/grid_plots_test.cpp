#include "map/grid_plots.h"

#include <gtest/gtest.h>

#include "map/map_state.h"
#include "plot_test_support.h"

namespace tavro {
namespace {

struct GridPlotsTest : ::testing::Test, test::PlotFixture {
  GridPlotsTest() {
    st.core.DisplayMode = " MP";
    t.fake.files.MakeDir("SYSTEM");
  }
  bool Shown(const std::string& text) {
    for (int r = 1; r <= st.core.TextRows; ++r)
      if (s.TextRow(r).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(MaidenheadTest, KnownLocators) {
  EXPECT_EQ(MaidenheadLocator(41.714775, 72.727260), "FN31pr");
  EXPECT_EQ(MaidenheadLocator(-33.8688, -151.2093), "QF56od");
  EXPECT_EQ(MaidenheadLocator(51.4779, 0.0015), "IO91xl");
}

TEST_F(GridPlotsTest, GridSquaresOnWholeDegreesAndTheCursorLocator) {
  View(39.5, 76.5, 64);
  st.map.CursorLat = 41.714775, st.map.CursorLon = 72.72726;
  DrawGridSquares(st, true);
  const int y = ScreenPixel(Yval(st, 39));
  EXPECT_EQ(s.Point(100, y), 1);
  EXPECT_EQ(s.Point(100, y + 3), 0);
  EXPECT_TRUE(Shown("GS FN31pr"));
}

TEST_F(GridPlotsTest, CapGridLinesAndCellsOfTheSectionalUnderTheCursor) {
  // One sectional: north-west corner 39.5 N 77.0 W, 4 columns and 4 rows.
  t.fake.files.Write("SYSTEM\\CAPGRID.dat", "WASH   39.50 77.00 04 04\n");
  View(39.25, 76.75, 8);
  st.map.CursorLat = 39.3, st.map.CursorLon = 76.8;
  st.map.CapGridMode = 0;
  DrawCapGrid(st, 64);
  // The quarter-degree line through 39.25 N is solid magenta.
  const int y = ScreenPixel(Yval(st, 39.25));
  EXPECT_EQ(s.Point(5, y), 5);
  EXPECT_GT(test::PixelsOf(s, 5).count, 640);
  // Too far out in automatic mode: nothing.
  s.Cls();
  View(39.25, 76.75, 32);
  DrawCapGrid(st, 64);
  EXPECT_EQ(test::PixelsOf(s, 5).count, 0);
  // Disabled by the menu: nothing either, also when close.
  t.fake.keyboard.Press("D");
  View(39.25, 76.75, 8);
  EXPECT_EQ(OtherPlots(st, "C"), 0);
  EXPECT_EQ(st.map.CapGridMode, 2);
  EXPECT_EQ(test::PixelsOf(s, 5).count, 0);
}

// PLOTS FixedPHG, PHG and Hops choose the coverage circles and replot the
// stations; RngRngs draws the range rings around the centre.
TEST_F(GridPlotsTest, CoveragePlotsAndRangeRings) {
  struct Case {
    const char* answer;
    int mode;
  } cases[] = {{"F", -1}, {"P", 99}, {"H", 98}};
  for (const Case& c : cases) {
    st.map.PlotMode = 0;
    EXPECT_EQ(OtherPlots(st, c.answer), 2) << c.answer;
    EXPECT_EQ(st.map.PlotMode, c.mode) << c.answer;
  }
  View(39.25, 76.75, 8);
  s.Cls();
  EXPECT_EQ(OtherPlots(st, "R"), 0);
  EXPECT_GT(test::PixelsOf(s, 8).count, 100);  // rings 1 to 3 in dark grey
  EXPECT_GT(test::PixelsOf(s, 7).count, 100);  // the outer ring
}

}  // namespace
}  // namespace tavro
