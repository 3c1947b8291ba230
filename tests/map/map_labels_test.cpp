#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "map/map_labels.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map/symbol_draw.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

struct LabelTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  Screen& s = *st.platform.screen;
  void SetUp() override {
    st.core.TextRows = 25;
    st.core.RowHeight = 14;
    st.map.MapCenterLat = 40;
    st.map.MapCenterLon = 80;
    st.map.MapRange = 16;
    st.map.CenterCos = std::cos(40 / 57.296);
    UpdateViewScale(st);
    MapSlot& slot = st.map.Slots[0];
    slot.LabelCount = 2;
    slot.Labels[1] = MapLabel{"Annapolis   ", 40, 80, 16};
    slot.Labels[2] = MapLabel{"RD_Main     ", 40.05, 80, 64};
  }
  // Where a label at the map centre starts: its last character ends one
  // column left of the point.
  std::string AtCentre(int len) { return s.TextAt(static_cast<int>(std::lround(175.0 / 14)), 40 - len, len); }
  // The pixels around the centre point, right of where its text ends.
  std::vector<int> Patch() const {
    std::vector<int> out;
    for (int y = 167; y <= 183; ++y)
      for (int x = 314; x <= 330; ++x) out.push_back(s.Point(x, y));
    return out;
  }
};

TEST_F(LabelTest, ThresholdsFollowTheBordersRangeAndUnderscoreLabelsHalveIt) {
  st.map.BorderRange = 16;
  DrawLabels(st);
  EXPECT_EQ(AtCentre(9), "Annapolis");
  const int road_row = static_cast<int>(std::lround(Yval(st, 40.05) / 14));
  EXPECT_EQ(s.TextAt(road_row, 40 - 4, 4), "Main");
  EXPECT_EQ(s.TextColourAt(road_row, 36), 6);
  EXPECT_EQ(s.TextColourAt(13, 31), 1);  // the label colour

  s.Cls();
  st.map.BorderRange = 33;  // more than half of 64: the road label hides
  DrawLabels(st);
  EXPECT_EQ(s.TextAt(road_row, 36, 4), "    ");
  EXPECT_EQ(AtCentre(9), "         ");  // 16 < 33

  s.Cls();
  st.map.BorderRange = 16;
  st.map.LabelColour = 0;  // labels off
  DrawLabels(st);
  EXPECT_EQ(AtCentre(9), "         ");
}

// The symbol of a label is drawn at the label's point in its colour; the
// same symbol drawn straight gives the same pixels.
TEST_F(LabelTest, SymbolLabelsDrawTheirSymbolAndPrintTheRest) {
  struct Case {
    const char* label;
    const char* code;
    int colour;
  } cases[] = {{"$-3Home", "/-", 3}, {"#\\kBCar", "\\k", 11}};
  for (const Case& c : cases) {
    s.Cls();
    DrawSymbol(st, c.code, 0, 0, 0, 320, 175, c.colour, "");
    const std::vector<int> symbol = Patch();
    s.Cls();
    DrawMapLabel(st, 320, 175, c.label, 0, 1);
    EXPECT_EQ(Patch(), symbol) << c.label;
    EXPECT_GT(std::count(symbol.begin(), symbol.end(), c.colour), 0) << c.label;
  }
  s.Cls();
  DrawMapLabel(st, 320, 175, "$/0X", 0, 1);
  const std::vector<int> grey = Patch();
  EXPECT_GT(std::count(grey.begin(), grey.end(), 7), 0);  // colour 0 shows as 7
  s.Cls();
  DrawMapLabel(st, 320, 175, "$-3Home", 0, 1);
  EXPECT_EQ(AtCentre(4), "Home");
}

TEST_F(LabelTest, LabelsTooCloseToTheEdgesAreNotPrinted) {
  DrawMapLabel(st, 40, 175, "Westmost", 0, 1);  // needs x >= 8 x 9
  EXPECT_EQ(s.TextAt(13, 1, 5), "     ");
  DrawMapLabel(st, 320, 5, "Top", 0, 1);  // above the first row
  EXPECT_EQ(s.TextAt(1, 37, 3), "   ");
  DrawMapLabel(st, 320, 23 * 14, "Low", 0, 1);  // in the status rows
  EXPECT_EQ(s.TextAt(23, 37, 3), "   ");
  DrawMapLabel(st, 800, 175, "East", 0, 1);  // off the right edge: cut to nothing
  EXPECT_EQ(s.TextRow(13).find("East"), std::string::npos);
}

}  // namespace
}  // namespace tavro
