#include "map/overlay_files.h"

#include <deque>
#include <gtest/gtest.h>

#include "map/follow_station.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "plot_test_support.h"
#include "support/scripted_answers.h"

namespace tavro {
namespace {

struct OverlayTest : ::testing::Test, test::PlotFixture {
  OverlayTest() {
    t.fake.files.MakeDir("POS");
    t.fake.files.MakeDir("SYSTEM");
    script.menus = true;
    script.Install(st);
  }
  test::ScriptedAnswers script;
  std::deque<std::string>& answers = script.answers;
  std::vector<std::string>& asked = script.asked;
};

TEST(OverlayRowTest, CallBeforeTheMarkPositionAfterIt) {
  EXPECT_EQ(OverlayRow("no mark here", "231200z"), "");
  EXPECT_EQ(OverlayRow("Q3KNT!3902.71N/07624.90W#Kent", "231200z"),
            Fit("Q3KNT     *231200z3902.71N/07624.90W#Kent", 80));
  EXPECT_EQ(Left(OverlayRow("!3902.71N/07624.90W#", "231200z"), 11), "          *");
}

TEST_F(OverlayTest, AddKeepsRowsInViewAndOnetimeOnlyDraws) {
  t.fake.files.Write("POS\\DIGIS.POS",
                     "* digis\nQ3IN!3900.00N/07630.00W#in view\nQ3FAR!4500.00N/09000.00W#far away\nnoise line\n");
  answers = {"A"};
  LoadOverlaySet(st, 'D', "");
  EXPECT_EQ(asked.at(0), "[A] Add to p-list or Onetime-Overlay [O]");
  ASSERT_EQ(st.table.StationCount, 1);
  EXPECT_EQ(Left(st.table.StationLine[1], 11), "Q3IN      *");
  EXPECT_EQ(st.map.PlotMode, 0);
  EXPECT_EQ(st.map.CallsOn, -1);
  EXPECT_GT(test::PixelsOf(s, 15).count + test::PixelsOf(s, 13).count, 0);  // drawn
  answers = {"O"};
  LoadOverlaySet(st, 'D', "");
  EXPECT_EQ(st.table.StationCount, 1);
}

// Past 8 MiB an overlay is not read: the whole lines before the limit are
// placed, nothing after it, and no line is cut in two.
TEST_F(OverlayTest, AnOverlayPast8MiBIsReadToItsLastWholeLineBefore) {
  std::string text = "Q3IN!3900.00N/07630.00W#in view\n";
  while (text.size() < (8u << 20) - 20) text += "noise line of no station\n";
  text += "Q3CUT!3900.05N/07630.00W#across the limit\nQ3LATE!3900.10N/07630.00W#late\n";
  t.fake.files.Write("POS\\DIGIS.POS", text);
  answers = {"A"};
  LoadOverlaySet(st, 'D', "");
  ASSERT_EQ(st.table.StationCount, 1);
  EXPECT_EQ(Left(st.table.StationLine[1], 11), "Q3IN      *");
}

TEST_F(OverlayTest, ListExtensionAndOtherNames) {
  st.map.MapListExtension = "USA";
  t.fake.files.Write("POS\\CRASHES.USA", "Q3X!3900.00N/07630.00W'crash\n");
  t.fake.files.Write("POS\\MINE.TXT", "Q3Y!3900.00N/07630.00W-mine\n");
  answers = {"A"};
  LoadOverlaySet(st, 'C', "");
  answers = {"A"};
  LoadOverlaySet(st, 'O', "MINE.TXT");
  ASSERT_EQ(st.table.StationCount, 2);
  EXPECT_EQ(Left(st.table.StationLine[2], 3), "Q3Y");
  // A missing set goes to the error trap and changes nothing.
  LoadOverlaySet(st, 'S', "");
  EXPECT_EQ(st.core.LastError, 53);
  EXPECT_EQ(st.table.StationCount, 2);
}

TEST(FollowStationTest, CentreJumpsPastAStationNearTheEdge) {
  test::TestStation t;
  MapState& m = t.st.map;
  m.MapCenterLat = 40, m.MapCenterLon = 100, m.MapRange = 16;
  const double b = 16 / (std::cos(40 * 3.14159265358979 / 180) * 50);
  EXPECT_TRUE(FollowStation(t.st, 40, 99.5));  // 0.5 degree east
  EXPECT_NEAR(m.MapCenterLon, 99.5 - 0.8 * b, 1e-9);
  EXPECT_EQ(m.MapCenterLat, 40);
  // Near the centre, or a degree or more away: no move.
  EXPECT_FALSE(FollowStation(t.st, 40, m.MapCenterLon + 0.1));
  EXPECT_FALSE(FollowStation(t.st, 43, m.MapCenterLon - 1.5));
  EXPECT_TRUE(FollowStation(t.st, 41, m.MapCenterLon));
  EXPECT_NEAR(m.MapCenterLat, 41 + 0.8 * 0.7 * 16 / 50, 1e-9);  // the centre leads the station
}

TEST(PointsTableTest, CodedPositionsTakeTheTablesEntry) {
  test::TestStation t;
  t.fake.files.Write("POINTS.TBL", "XYZ short\nANP Annapolis harbour 3858.70N 07629.10W\n");
  std::string& line = t.st.core.PrevLine;
  line = Fit("Q3ABC     @231200z4000.A0N/04000.NPW-x", 80);
  SubstitutePoint(t.st);
  EXPECT_EQ(Mid(line, 19, 18), "3858.70N/07629.10W");
  line = Fit("Q3ABC     @231200z4000.B0N/04000.NPW-x", 80);  // no such key
  SubstitutePoint(t.st);
  EXPECT_EQ(Mid(line, 19, 18), "4000.B0N/04000.NPW");
}

TEST_F(OverlayTest, MileMarkersAlongTheRoute) {
  t.fake.files.Write("SYSTEM\\MM-DATA.DAT",
                     "ROUTE,MILE,LAT,LON\nQQ95,0,38.95,76.55\nQQ95,20,39.05,76.45\nXX10,0,39,76.5\nEND,0,0,0\n");
  View(39, 76.5, 16);  // markers every 5 miles
  DrawMileMarkersOf(st, "QQ95");
  // Mile 10 lies half way: the view centre; its circle has radius 11.
  const int x = ScreenPixel(Xval(st, 76.5)), y = ScreenPixel(Yval(st, 39));
  EXPECT_EQ(s.Point(x + 11, y), 15);
  EXPECT_EQ(s.Point(x + 20, y), 0);
  EXPECT_EQ(st.core.LastError, 0);
}

// Every area shape as drawn pixels: a point inside the shape and one
// outside it that only a filled shape would colour.
TEST_F(OverlayTest, AreaShapesAsDrawnPixels) {
  struct Case {
    const char* fields;  // course and speed columns 38-44
    int inside;          // colour expected half way between position and corner
    int centre_fill;     // colour expected a little inside from the position
  } cases[] = {
      {"012/312", 0, 0},    // circle: outline only
      {"512/312", 3, 3},    // filled circle
      {"112/312", 3, 0},    // line to the corner
      {"412/312", 0, 0},    // box outline
      {"912/312", 3, 3},    // filled box
      {"3121212", 12, 0},   // triangle with apex at the corner, colour 12
  };
  st.map.CallsOn = 0;
  for (const Case& c : cases) {
    s.Cls();
    st.table.StationCount = 0;
    const int slot = Add(Centre("AREA", '*', "231200z", '\\', 'l', c.fields));
    PlotStation(st, 0, slot, "", 0, 0);
    const int kx = ScreenPixel(Xval(st, 76.5 + 0.096)), ky = ScreenPixel(Yval(st, 39 + 0.096));
    EXPECT_EQ(s.Point((kx + 320) / 2, (ky + 175) / 2), c.inside) << c.fields;
    EXPECT_EQ(s.Point(320 - 3, 175 - 1), c.centre_fill) << c.fields;
  }
}

}  // namespace
}  // namespace tavro
