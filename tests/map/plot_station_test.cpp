/*
 * Checks what the station plotter puts on the screen and into the map state, mostly by reading
 * single pixels and text cells back. Each test sets the view and options, writes fixed-column
 * station rows into the table, calls PlotStation and then looks near the view centre at pixel
 * 320,175. The plotter also leaves its last symbol point and vector end in the map state, which
 * the tests read and which the replay needs to erase the previous vector. The rules behind the
 * picture, such as colours, filters, PHG ranges and hop counts, are tested directly as well.
 */
#include "map/plot_station.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "map/map_state.h"
#include "map/plot_rules.h"
#include "plot_test_support.h"
#include "ui/commit.h"

namespace tavro {
namespace {

struct PlotStationTest : ::testing::Test, test::PlotFixture {
  // The arguments are reordered for the tests: PlotStation takes the mode before the slot, while
  // most tests need just the slot.
  bool Plot(int slot, std::string_view filter = "", int flags = 0, int mode = 0) {
    return PlotStation(st, mode, slot, filter, 0, flags);
  }
  // Colours drawn within a few pixels of the view centre.
  std::set<int> ColoursNearCentre(int radius = 8) {
    // Colour 0, the background, is left out, so a test can compare the set with exactly the
    // colours it expects.
    std::set<int> found;
    for (int y = 175 - radius; y <= 175 + radius; ++y)
      for (int x = 320 - radius; x <= 320 + radius; ++x)
        if (int p = s.Point(x, y); p > 0) found.insert(p);
    return found;
  }
};

TEST(StationColourTest, ByTypeAlarmAndMessageCode) {
  using F = test::PlotFixture;
  // The flag and the comment can override the type's colour: flag A turns a white @ station to 12,
  // and flags value 2 gives 1.
  struct Case {
    char type;
    char flag;
    std::string comment;
    int flags;
    int colour;
  };
  const Case cases[] = {
      {'@', ' ', "", 0, 15}, {'=', ' ', "", 0, 15}, {'*', ' ', "", 0, 13}, {'[', ' ', "", 0, 7},
      {'/', ' ', "", 0, 7},  {'>', ' ', "", 0, 7},  {'!', ' ', "", 0, 7},  {'_', ' ', "", 0, 1},
      {'+', ' ', "", 0, 14}, {'-', ' ', "", 0, 8},  {'`', ' ', "", 0, 12}, {'@', 'A', "", 0, 12},
      // Mic-E message codes sit in columns 51-54.
      {'`', ' ', "090/010 Mic-E/M7/", 0, 12}, {'@', ' ', "090/010 Mic-E/M6/", 0, 4},
      {'@', ' ', "090/010 Mic-E/M5/", 0, 14}, {'@', ' ', "090/010 Mic-E/M4/", 0, 6},
      {'@', ' ', "", 2, 1},
  };
  for (const Case& c : cases) {
    // The comment starts in column 38, after the symbol. The 13 characters of "090/010 Mic-E"
    // therefore fill columns 38 to 50 and put "/M7/" at 51, where the message code is looked for.
    std::string line = F::Centre("N3ABC", c.type, "231200z", '/', '>', c.comment);
    // Index 9 is column 10, between the padded call and the type character.
    line[9] = c.flag;
    EXPECT_EQ(StationColour(line, c.flags), c.colour) << c.type << c.flag << c.comment;
  }
}

TEST_F(PlotStationTest, DrawsSymbolAndLabelAtTheProjectedPoint) {
  int slot = Add(Centre("N3ABC-9", '@', "231150z", '/', '>'));
  EXPECT_TRUE(Plot(slot));
  EXPECT_EQ(st.map.LastPlotInView, -1);
  EXPECT_EQ(ColoursNearCentre(), std::set<int>{15});
  // Text columns are 8 pixels wide, so column 43 starts at x 336, 16 pixels right of the station's
  // point.
  EXPECT_EQ(s.TextAt(22, 43, 8), "N3ABC-9 ");
  EXPECT_EQ(s.TextColourAt(22, 43), 15);
}

TEST_F(PlotStationTest, StationsOutsideTheViewOrWithoutPositionAreNotDrawn) {
  int far = Add(Row("FAR", '@', "231150z", "3930.00N", '/', "07630.00W", '>'));
  // A latitude of 0000.00N stands for no position, so the row is refused although its longitude is
  // valid.
  int none = Add(Row("NONE", '@', "231150z", "0000.00N", '/', "07630.00W", '>'));
  EXPECT_FALSE(Plot(far));
  EXPECT_EQ(st.map.LastPlotInView, 0);
  EXPECT_FALSE(Plot(none));
  EXPECT_EQ(test::PixelsOf(s, -1).count, 0);
  EXPECT_EQ(s.TextRow(22), std::string(80, ' '));
}

TEST_F(PlotStationTest, OldReportsFadeToGreyButObjectsNever) {
  struct Case {
    char type;
    const char* time;
    double fade;
    int colour;
  };
  const Case cases[] = {
      {'@', "231039z", 80, 8},   // 81 minutes old
      {'@', "231041z", 80, 15},  // 79 minutes
      {'*', "230900z", 80, 13},  // objects never fade
      {'+', "230900z", 80, 14},
      {'@', "230900z", 0, 15},   // fading switched off
  };
  for (const Case& c : cases) {
    // Without clearing, the colours of the previous case would still be in the set compared below.
    s.Cls();
    st.map.FadeMinutes = c.fade;
    st.table.StationLine[1] = Centre("N3ABC", c.type, c.time, '/', '/');
    st.table.StationCount = 1;
    Plot(1);
    EXPECT_EQ(ColoursNearCentre(4), std::set<int>{c.colour}) << c.type << c.time;
    // Grey stations get no label.
    EXPECT_EQ(s.TextAt(22, 43, 5) == "N3ABC", c.colour != 8) << c.type << c.time;
  }
}

TEST_F(PlotStationTest, EraseDrawUsesColourOne) {
  int slot = Add(Centre("N3ABC", '@', "231200z", '/', '>', "090/030"));
  Plot(slot, "", 2);
  // A radius of 30 is used so that the area takes in part of the course vector as well as the
  // symbol.
  std::set<int> colours = ColoursNearCentre(30);
  EXPECT_TRUE(colours.count(1));
  EXPECT_TRUE(colours.count(8));  // the course vector
  EXPECT_FALSE(colours.count(15));
}

TEST_F(PlotStationTest, AmbiguousPositionsJitterOnlyWithinTheirArea) {
  // Hundredths of minutes blanked: 0.1 mile of ambiguity at range 0.5.
  int slot = Add(Row("AMBIG", '@', "231150z", "3900.0 N", '/', "07630.0 W", '>'));
  View(39, 76.5, 0.5);
  // MapScale / 51 is the number of pixels per mile, so this is the full width of the 0.1 mile
  // area. A symbol may lie half of it to either side, plus one pixel for rounding.
  const double spread = st.map.MapScale * 0.1 / 51;
  std::set<int> xs;
  for (int i = 0; i < 40; ++i) {
    Plot(slot);
    EXPECT_LE(std::abs(st.map.PrevSymbolX - 320), spread / 2 + 1);
    EXPECT_LE(std::abs(st.map.PrevSymbolY - 175), spread / 2 + 1);
    xs.insert(st.map.PrevSymbolX);
  }
  // The bounds above would also hold for a symbol that stays put; several different x values show
  // that it really moves.
  EXPECT_GT(xs.size(), 3u);
  // At range 2 the same row is drawn exactly at its nominal point each time.
  View(39, 76.5, 2);
  for (int i = 0; i < 5; ++i) {
    Plot(slot);
    EXPECT_EQ(st.map.PrevSymbolX, 320);
    EXPECT_EQ(st.map.PrevSymbolY, 175);
  }
}

TEST_F(PlotStationTest, DeadReckoningMovesMobilesAlongTheirCourse) {
  // 60 knots east, reported 30 minutes ago: 30 miles ahead when that is
  // within twice the range.
  int slot = Add(Centre("MOBILE", '@', "231130z", '/', '>', "090/060"));
  View(39, 76.5, 32);
  Plot(slot);
  // At latitude 39 a degree of longitude is 60 x 0.777 = 46.6 miles, so 30 miles are about 0.64
  // degree. It is subtracted because west is positive.
  const double ahead = Xval(st, 76.5 - 30 / (60 * std::cos(39 / 57.296)));
  EXPECT_NEAR(st.map.PrevSymbolX, ahead, 1.5);
  EXPECT_EQ(st.map.PrevSymbolY, 175);
  EXPECT_EQ(s.Point(320, 173), 15);  // the reported position is marked
  EXPECT_EQ(s.Point(330, 175), 7);   // joined to the new point
  s.Cls();
  // Twice the range is now 16, less than the 30 miles travelled, so the symbol stays at the
  // reported position.
  View(39, 76.5, 8);
  Plot(slot);
  EXPECT_EQ(st.map.PrevSymbolX, 320);
  s.Cls();
  View(39, 76.5, 32);
  st.settings.DeadReckoning = 0;
  Plot(slot);
  EXPECT_EQ(st.map.PrevSymbolX, 320);
}

TEST_F(PlotStationTest, CourseVectorGrowsWithSpeed) {
  int slow = Add(Centre("SLOW", '@', "231200z", '/', '/', "090/005"));
  Plot(slow);
  int slow_end = st.map.PrevVectorX;
  EXPECT_EQ(st.map.PrevVectorY, 175);
  // For speed 5 this is ln 7 x 9 = 17.5 pixels, divided by cos 39 = 0.777, or about 22.5 pixels to
  // the right of the station.
  EXPECT_NEAR(slow_end - 320, std::log(7.0) * 9 / std::cos(39 / 57.296), 1);
  st.map.HeadingsOn = 0;
  // The first plot left the vector's end here; clearing it shows that the second plot, with
  // headings off, records none.
  st.map.PrevVectorX = 0;
  Plot(slow);
  EXPECT_EQ(st.map.PrevVectorX, 0);
}

TEST_F(PlotStationTest, DfBearingLinesFollowRangeAndQuality) {
  View(39, 76.5, 64);
  struct Case {
    const char* nrq;
    double miles;
    double lit;  // share of the line drawn
  };
  // The middle digit of the last group sets the length as a power of two: 8 gives 256 miles and 5
  // gives 32. The last digit sets how dense the line is, from solid at 9 to 2 pixels in 16 at 1.
  for (Case c : {Case{"989", 256, 1.0}, Case{"951", 32, 2.0 / 16}}) {
    s.Cls();
    st.table.StationLine[1] = Centre("DF", '@', "231159z", '/', '\\', std::string("DFS2360/090/") + c.nrq);
    st.table.StationCount = 1;
    Plot(1);
    // The line is also limited to eight times the map range, here 512 miles, so neither case
    // reaches the limit.
    const double length = std::min(c.miles, 8 * 64.0) / (60 * std::cos(39 / 57.296)) * st.map.MapScale *
                          st.map.LongitudeFactor;
    int lit = 0, last = 0;
    // The bearing is 090, so the line runs right along row 175. Counting starts at 330 to keep the
    // symbol's own pixels out.
    for (int x = 330; x < 640; ++x)
      if (s.Point(x, 175) == 14) {
        ++lit;
        last = x;
      }
    // A line longer than the half screen is cut at the edge, and the 10 pixels skipped by the loop
    // come off as well.
    const double visible = std::min(length, 319.0) - 10;
    EXPECT_NEAR(lit, visible * c.lit, visible * c.lit * 0.15 + 2) << c.nrq;
    if (length < 300) {
      // With 2 lit pixels in every 16, the last lit one can fall up to a pattern length short of
      // the end.
      EXPECT_NEAR(last, 320 + length, 16) << c.nrq;
    }
  }
}

TEST_F(PlotStationTest, WeatherStationsShowTheirReadingsAsLabel) {
  st.map.CallsOn = 0;
  st.map.LabelFormat = 9;
  int slot = Add(Centre("WX1", '_', "231159z", '/', '_', "180/010g015t072r012p030P045h50b10132"));
  Plot(slot);
  // The rain figure comes from r012, 0.12 inch. The literal is split because F is a hex digit and
  // would otherwise be read as part of the \xF8 escape.
  EXPECT_EQ(s.TextAt(22, 43, 12), "072\xF8" "F/00.12\"");
  EXPECT_EQ(s.TextColourAt(22, 43), 9);
  s.Cls();
  st.map.LabelFormat = 1;
  Plot(slot);
  // This format joins the report time, wind speed 10, gust 15 and the rain; the check reads the
  // first 15 characters.
  EXPECT_EQ(s.TextAt(22, 43, 15), "1159z10g15/00.1");
  s.Cls();
  st.map.LabelFormat = 0;
  Plot(slot);
  EXPECT_EQ(s.TextAt(22, 43, 5), "     ");
}

TEST_F(PlotStationTest, DisplayFilterHidesStationsButKeepsThemInView) {
  int car = Add(Centre("CAR", '@', "231159z", '/', '>'));
  // The result tells that the station lies in the view, not that it was drawn, so it stays true
  // for a filtered station.
  EXPECT_TRUE(Plot(car, "DoW"));
  EXPECT_EQ(test::PixelsOf(s, -1).count, 0);
  st.table.StationLine[car][9] = 'T';  // flagged stations always pass
  Plot(car, "DoW");
  EXPECT_GT(test::PixelsOf(s, -1).count, 0);
}

TEST_F(PlotStationTest, FilterRules) {
  struct Case {
    char table, sym, type;
    const char* filter;
    bool passes;
  };
  // A filter is a class word, a literal two-character symbol code, or empty to pass everything.
  // The table character matters: DoW takes \( but not /(, and DoD takes \_ but not /_. DoA and obj
  // go by the object type '*' here, not by the symbol.
  const Case cases[] = {
      {'/', '_', '@', "DoW", true},  {'/', '(', '@', "DoW", false}, {'\\', '(', '@', "DoW", true},
      {'/', '>', '@', "DoM", true},  {'\\', '>', '@', "DoM", true}, {'/', '-', '@', "DoM", false},
      {'/', '-', '*', "DoA", true},  {'/', '-', '@', "DoA", false}, {'/', '#', '@', "DoD", true},
      {'\\', '_', '@', "DoD", true}, {'/', '_', '@', "DoD", false}, {'/', '-', '*', "obj", true},
      {'/', '-', '@', "obj", false}, {'/', '-', '@', "", true},     {'/', '-', '@', "DoT", true},
      {'/', '-', '@', "/-", true},   {'/', '>', '@', "/-", false},  {'/', '_', '@', "DoN", true},
      {'/', '-', '@', "none", false},
  };
  for (const Case& c : cases) {
    st.table.StationLine[1] = Centre("X", c.type, "231159z", c.table, c.sym);
    std::string code{c.table, c.sym};
    EXPECT_EQ(PassesFilter(st, 1, code, c.filter), c.passes) << code << " " << c.filter;
  }
  // DoH and DoV look at the path instead of the symbol; the leading h satisfies the first and not
  // the second.
  st.table.StationPath[1] = "hN3ABC>APRS:";
  EXPECT_TRUE(PassesFilter(st, 1, "/-", "DoH"));
  EXPECT_FALSE(PassesFilter(st, 1, "/-", "DoV"));
}

TEST_F(PlotStationTest, PhgCircleForIgates) {
  int slot = Add(Centre("IGATE", '@', "231159z", '/', '&', "PHG5130"));
  st.table.StationLine[slot][9] = 'I';
  Plot(slot);
  // PHG5130 gives about 7.9 miles, turned into pixels by MapScale / 51. The circle is checked on
  // both sides at the station's height, where no aspect correction applies.
  const double r = PhgRange("PHG5130", 0).range * st.map.MapScale / 51;
  EXPECT_EQ(s.Point(320 + static_cast<int>(std::lround(r)), 175), 15);
  EXPECT_EQ(s.Point(320 - static_cast<int>(std::lround(r)), 175), 15);
}

TEST_F(PlotStationTest, HopDisplayFillsByHopCount) {
  st.map.PlotMode = 98;
  int slot = Add(Centre("FAR", '@', "231159z", '/', '-', "PHG5130"));
  // One digipeated hop, plus 3 - 2 = 1 from WIDE3-2, makes a count of 2, which sets both the fill
  // colour and the printed digit.
  st.table.StationPath[slot] = Fit(" FAR>APRS,N3XYZ*,WIDE3-2:", 50);
  Plot(slot);
  EXPECT_EQ(s.Point(320 + 20, 175), HopColour(2));
  EXPECT_EQ(s.TextAt(22, 41, 2), "2 ");
}

TEST_F(PlotStationTest, ReplayDrawsInCyanAndErasesThePreviousVector) {
  st.settings.DeadReckoning = 0;  // the replay switches it off
  st.map.CallsOn = 0;
  int slot = Add(Centre("TRK", '@', "231159z", '/', '/', "090/020"));
  Plot(slot, "", 0, 1);
  EXPECT_EQ(s.Point(320, 173), 11);
  EXPECT_EQ(s.Point(318, 175), 11);
  // Taken before the second plot, which overwrites the stored vector end with its own.
  const int end_x = st.map.PrevVectorX;
  EXPECT_EQ(s.Point(end_x, 175), 15);
  // The station moves five minutes north, so its new symbol and vector do not cover the pixel that
  // must have been erased.
  st.table.StationLine[slot] = Row("TRK", '@', "231159z", "3905.00N", '/', "07630.00W", '/', "090/020");
  Plot(slot, "", 0, 1);
  EXPECT_EQ(s.Point(end_x, 175), 0);
}

TEST_F(PlotStationTest, StormsTakeTheirTypeColourAndWindRadii) {
  View(39, 76.5, 64);
  st.map.CallsOn = 0;
  int slot = Add(Centre("STORM", '*', "231200z", '/', '@', "090/010/TS>050&020"));
  Plot(slot);
  EXPECT_EQ(s.Point(320, 173), 14);  // tropical storm colour
  // Both circles centre 10 miles along course + 90 (south).
  const double px = st.map.MapScale / 51;
  // The aspect factor turns a distance in horizontal pixels into rows; without it the centre would
  // be at the wrong height.
  const int cy = static_cast<int>(std::lround(175 + 10 * px * s.DefaultAspect()));
  // The drawn radii are 10 miles less than the reported ones: 050 gives 40 and 020 gives 10, both
  // measured from the shifted centre.
  EXPECT_EQ(s.Point(static_cast<int>(std::lround(320 + 40 * px)), cy), 12);
  EXPECT_EQ(s.Point(static_cast<int>(std::lround(320 + 10 * px)), cy), 14);
}

TEST_F(PlotStationTest, SignPostsShowTheirTextOnlyAtCloseRange) {
  int slot = Add(Centre("SIGN", '*', "231200z", '\\', 'm', "Speed limit {55}"));
  Plot(slot);
  EXPECT_EQ(s.TextAt(22, 42, 2), "55");
  s.Cls();
  View(39, 76.5, 64);
  Plot(slot);
  EXPECT_EQ(s.TextRow(22), std::string(80, ' '));
  EXPECT_EQ(test::PixelsOf(s, -1).count, 0);  // nor the frame
}

TEST_F(PlotStationTest, PerspectiveRaisesStationsOnAnAltitudeStick) {
  st.map.PerspectiveView = -1;
  st.map.BorderRange = 64;
  st.map.CallsOn = 0;
  int slot = Add(Centre("PLANE", '@', "231200z", '/', '\'', "/A=010000"));
  Plot(slot);
  // The ground point moves to y 291.7; the stick rises to 292 - 36.5.
  EXPECT_EQ(s.Point(320, 275), 7);
  // The symbol sits at the top of the stick, 292 - 36.5 = 255.5, rounded to 256. Row 275, checked
  // above, lies on the stick between top and ground.
  EXPECT_EQ(st.map.PrevSymbolY, 256);
  EXPECT_EQ(st.map.PrevSymbolX, 320);
}

TEST_F(PlotStationTest, AreaObjectsDrawTheirShapeWhereverTheirPosition) {
  st.map.CallsOn = 0;
  // Filled box (type 9) in colour 2, corner 12 steps north and west: 144/1500 degree.
  int box = Add(Centre("AREA", '*', "231200z", '\\', 'l', "912/212"));
  EXPECT_TRUE(Plot(box));
  // The offset grows with the square of the steps: 12 x 12 / 1500 = 0.096 degree, added to both
  // coordinates because north and west are positive.
  const int kx = static_cast<int>(std::lround(Xval(st, 76.5 + 0.096)));
  const int ky = static_cast<int>(std::lround(Yval(st, 39 + 0.096)));
  EXPECT_EQ(s.Point((kx + 320) / 2, (ky + 175) / 2), 2);
  // Three pixels beyond the corner on both axes is outside the box, so the fill must not reach it.
  EXPECT_EQ(s.Point(kx - 3, ky - 3), 0);
  EXPECT_EQ(st.map.PrevVectorX, 0);  // no course vector for areas
  // An area whose position lies outside the view is still drawn.
  s.Cls();
  int away = Add(Row("AREA2", '*', "231200z", "3900.00N", '\\', "07701.80W", 'l', "012/212"));
  EXPECT_TRUE(Plot(away));
  EXPECT_GT(test::PixelsOf(s, 2).count, 0);
}

TEST(PhgRangeTest, RangesByTextAndPlotMode) {
  struct Case {
    const char* text;
    int mode;
    double range;
  };
  // The first row reads as 25 watts, 20 feet and 3 dB: sqrt(40 x sqrt(2.49)) is about 7.9 miles.
  // Power digit 0 counts as 0.8 instead of 0, which gives 2 miles and not an empty circle. Mode 99
  // halves the range, mode 2 puts 2.5 in place of 10 for DFS, and unreadable text falls back to
  // 10.
  const Case cases[] = {
      {"PHG5130", 0, std::sqrt(2 * 20 * std::sqrt(25 * std::pow(10, 0.3) / 20))},
      {"PHG0000", 0, std::sqrt(2 * 10 * std::sqrt(0.8 / 20))},
      {"PHG5130", 99, std::sqrt(2 * 20 * std::sqrt(25 * std::pow(10, 0.3) / 20)) / 2},
      {"DFS2360", 0, std::sqrt(2 * 80 * std::sqrt(10 * std::pow(10, 0.6) / 20))},
      {"DFS2360", 2, std::sqrt(2 * 80 * std::sqrt(2.5 * std::pow(10, 0.6) / 20))},
      {"Rng0050", 0, 50},
      {"WAR1020", 0, 10},
      {"garbage", 0, 10},
  };
  for (const Case& c : cases) EXPECT_NEAR(PhgRange(c.text, c.mode).range, c.range, 1e-9) << c.text;
  EXPECT_EQ(PhgRange("WAR1020", 0).second, 20);
  // The last digit counts in steps of 45 degrees, so 4 is 180; 9 gives 360.
  EXPECT_EQ(PhgRange("PHG5134", 0).directivity, 180);
  EXPECT_EQ(PhgRange("PHG5139", 0).directivity, 360);
}

TEST(HopTest, CountsDigipeatedHopsAndWhatTheWideElementsAdd) {
  struct Case {
    const char* path;
    int hops;
  };
  // An unused WIDEn-N element adds n minus N, the hops already spent: WIDE7-1 gives 6 and WIDE3-2
  // gives 1. With WIDE3* the digipeated element itself counts 1 and its digit adds 3, hence 4.
  const Case cases[] = {
      {" SRC>APRS:", 0},
      {" SRC>APRS,N3XYZ*:", 1},
      {" SRC>APRS,N3XYZ*,WIDE3-2:", 2},   // one digipeated, WIDE3-2 after it adds 1
      {" SRC>APRS,WIDE3*:", 4},           // a digipeated WIDE3 adds 3
      {" SRC>APRS,N3XYZ*,WIDE2:", 3},     // the WIDE2 suffix "2:" adds 2
      {" SRC>APRS,WIDE2:", 2},            // nothing digipeated: the digit before ":"
      {" SRC>APRS,WIDE7-1:", 6},
      {" SRC>APRS,TCPIP*,WIDE3-2:", 1},   // no additions through the internet
  };
  for (const Case& c : cases) EXPECT_EQ(HopCount(c.path), c.hops) << c.path;
  EXPECT_EQ(HopColour(0), 12);
  EXPECT_EQ(HopColour(1), 14);
  EXPECT_EQ(HopColour(4), 9);
  EXPECT_EQ(HopColour(7), 8);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(PlotCommitTest, AnUpdateRedrawsOnlyItsStation) {
  test::PlotFixture f;
  f.st.core.DisplayMode = " MP";
  f.st.map.CallsOn = 0;
  int other = f.Add(test::PlotFixture::Row("OTHER", '@', "231200z", "3902.00N", '/', "07630.00W", '-'));
  int slot = f.Add(test::PlotFixture::Centre("MOVER", '@', "231200z", '/', '/'));
  // The whole table is drawn first, so that the old dot is on the screen for the commit to draw
  // over.
  PlotAllStations(f.st);
  const int other_y = static_cast<int>(std::lround(Yval(f.st, 39 + 2.0 / 60)));
  const int other_pixels = test::PixelsOf(f.s, 15).count;
  ASSERT_GT(other_pixels, 0);
  EXPECT_EQ(f.s.Point(320, 175), 15);
  // The mover goes 4 minutes of longitude east.
  f.st.core.CurrentSlot = slot;
  // The new row goes into the work line, not the table; CommitUpdate stores it in the current slot
  // and redraws, as the last check confirms.
  f.st.core.WorkLine = test::PlotFixture::Row("MOVER", '@', "231200z", "3900.00N", '/', "07626.00W", '/');
  CommitUpdate(f.st);
  EXPECT_EQ(f.s.Point(320, 175), 1);  // the old dot drawn over in colour 1
  const int new_x = static_cast<int>(std::lround(Xval(f.st, 76.5 - 4.0 / 60)));
  EXPECT_EQ(f.s.Point(new_x, 175), 15);
  EXPECT_EQ(f.s.Point(320, other_y), 15);  // the other station is untouched
  EXPECT_EQ(Mid(f.st.table.StationLine[slot], 28, 9), "07626.00W");
  (void)other;
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(PlotRobustnessTest, DamagedRowsNeverBreakThePlotterNorChangeTheTable) {
  test::PlotFixture f;
  // The fixed seed makes the damaged rows the same on each run, so a failure can be repeated.
  std::mt19937 rnd(5);
  std::uniform_int_distribution<int> byte(0, 255), col(1, 80);
  const std::string base = test::PlotFixture::Centre("N3ABC", '@', "231150z", '/', '>', "090/030/A=001234 {SIGN}");
  struct Mode {
    int plot_mode, war, perspective, format;
    const char* filter;
  };
  const Mode modes[] = {{0, 0, 0, 9, ""}, {98, 0, 0, 1, "DoW"}, {2, -1, 0, 3, "DoA"}, {99, -1, -1, 8, "obj"}, {3, 0, -1, 0, "DoH"}};
  for (const Mode& m : modes) {
    f.st.map.PlotMode = m.plot_mode;
    f.st.map.WarMode = m.war;
    f.st.map.PerspectiveView = m.perspective;
    f.st.map.LabelFormat = m.format;
    for (int i = 0; i < 300; ++i) {
      std::string line = base;
      for (int k = 0; k < 6; ++k) line[col(rnd) - 1] = static_cast<char>(byte(rnd));
      // Every seventh row is also cut to between 1 and 80 characters, so fixed columns may lie
      // past its end. The cut comes after the byte changes, which index the full-length row.
      if (i % 7 == 0) line.resize(static_cast<size_t>(col(rnd)));
      f.st.table.StationLine[1] = line;
      f.st.table.StationPath[1] = line.substr(0, std::min<size_t>(line.size(), 50));
      PlotStation(f.st, i % 2, 1, m.filter, i % 12, i % 3);
      // Plotting reads the table and never writes it.
      ASSERT_EQ(f.st.table.StationLine[1], line);
    }
  }
  // The row was put in slot 1 without raising the count, so a count still at 0 shows that plotting
  // added no station.
  EXPECT_EQ(f.st.table.StationCount, 0);
}

}  // namespace
}  // namespace tavro
