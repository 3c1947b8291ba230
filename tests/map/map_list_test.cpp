/*
 * Checks how a map list file turns into a catalogue, a default view and saved views, and how a map
 * or view is then picked from them. List writes a list into the fake file system, LoadMapList
 * parses it into the map state, and the tests read that state back. The selection tests load a
 * four-map list first and then drive the fit, recall and menu functions, so the file has to exist
 * before the load. Longitudes are positive to the west.
 */
#include <gtest/gtest.h>

#include "core/error_trap.h"
#include "map/map_list.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map_fixture.h"
#include "ui/maps_menu.h"

namespace tavro {
namespace {

struct MapListTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  void SetUp() override { test::UseMapScreen(t); }
  // Builds the header line by line: latitude, longitude, range, a zero, free text and the BEGIN
  // marker. The entries must bring their own line endings, and the longitude is fixed at 76.5,
  // which later tests rely on.
  void List(const std::string& header1, const std::string& range_line, const std::string& entries,
            const std::string& ext = "APZ") {
    t.fake.files.MakeDir("MAPLISTS");
    t.fake.files.Write("MAPLISTS\\MAPLIST." + ext, header1 + "\r\n76.5 lon\r\n" + range_line +
                                                       "\r\n0\r\nfree text\r\n* BEGIN *\r\n" + entries);
  }
};

TEST_F(MapListTest, HeaderGivesTheDefaultViewAndEntriesSkipCommentedLines) {
  // A line that is empty or starts with an asterisk or a blank is skipped, so two of these five
  // lines remain, numbered from 1. Fields after the range are ignored.
  List("38.9,default latitude", "100 range",
       "WORLD,0,0,10800\r\n*OLD,1,1,1\r\n BLANK,2,2,2\r\n\r\nUSA,38,96,1000,extra,fields\r\n");
  st.map.MapCenterLat = 40;  // a centre is set: no change of view
  LoadMapList(st);
  EXPECT_EQ(st.map.MapCatalogCount, 2);
  EXPECT_EQ(st.map.MapCatalog[1].name, "WORLD                ");
  EXPECT_EQ(st.map.MapCatalog[2].name, "USA                  ");
  EXPECT_DOUBLE_EQ(st.map.MapCatalog[2].longitude, 96);
  EXPECT_DOUBLE_EQ(st.map.MapCatalog[2].range, 1000);
  EXPECT_DOUBLE_EQ(st.map.ListDefaultLat, 38.9);
  EXPECT_DOUBLE_EQ(st.map.ListDefaultRange, 64);
  EXPECT_DOUBLE_EQ(st.map.ListDefaultRangeRaw, 100);
  EXPECT_DOUBLE_EQ(st.map.SavedViews[1].range, 64);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 40);
}

TEST(MapListNumbers, RangesReduceToThePowerOfTwoBelow) {
  EXPECT_EQ(PowerOfTwoBelow(100), 64);
  EXPECT_EQ(PowerOfTwoBelow(64), 64);
  EXPECT_EQ(PowerOfTwoBelow(0.3), 0.25);
  // Parsing passes over leading blanks and stops at the first blank or comma after the number, so
  // the later 5 and 7 play no part.
  EXPECT_EQ(HeaderNumber("  12.5 5 words"), 12.5);
  EXPECT_EQ(HeaderNumber("-3,7"), -3);
}

// The position counts from the comment after the number. In the first header the word starts at
// character 15 of the whole line, so a count from the line start would accept it.
TEST_F(MapListTest, DefaultWordCountsOnlyBeyondTheFourteenthCharacter) {
  List("38.9 abcdefghiDEFAULT", "64", "WORLD,0,0,10800\r\n");  // at character 10 of the comment
  LoadMapList(st);
  EXPECT_EQ(st.map.DefaultListFlag, 0);
  List("38.9 abcdefghijklmnopqrsDEFAULT", "64", "WORLD,0,0,10800\r\n");  // at character 20
  LoadMapList(st);
  EXPECT_EQ(st.map.DefaultListFlag, -1);
}

TEST_F(MapListTest, FirstStartTakesTheListDefaultsAsTheView) {
  List("38.98", "100", "WORLD,0,0,10800\r\n");
  // A nonzero flag makes the load copy the list defaults into the current view, after which the
  // flag is cleared.
  st.core.NoHomePosition = -1;
  LoadMapList(st);
  EXPECT_EQ(st.core.NoHomePosition, 0);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 38.98);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLon, 76.5);
  EXPECT_DOUBLE_EQ(st.map.MapRange, 64);
}

TEST_F(MapListTest, MissingListFallsBackOrEndsTheProgram) {
  t.fake.files.MakeDir("MAPLISTS");
  st.map.MapListExtension = "XYZ";
  // One nonzero coordinate is enough to count as a centre, so the load switches to the USA
  // extension instead of throwing.
  st.map.MapCenterLon = 76;
  LoadMapList(st);
  EXPECT_EQ(st.map.MapListExtension, "USA");
  EXPECT_NE(st.platform.screen->TextRow(st.core.TextRows).find("FILE NOT FOUND"), std::string::npos);

  st.map.MapListExtension = "XYZ";
  st.map.MapCenterLat = st.map.MapCenterLon = 0.4;  // rounds to no centre
  EXPECT_THROW(LoadMapList(st), QuitProgram);
  EXPECT_NE(st.platform.screen->TextRow(st.core.TextRows).find("Can't run without MAPLIST.XYZ!"),
            std::string::npos);
}

TEST_F(MapListTest, CatalogueStopsAt170AndWarnsFrom168) {
  std::string entries;
  for (int i = 0; i < 175; ++i) entries += "M" + std::to_string(i) + ",1,1,1\r\n";
  List("1", "1", entries);
  LoadMapList(st);
  EXPECT_EQ(st.map.MapCatalogCount, 170);
  // The catalogue counts from 1 and the names from 0, so entry 170 holds M169 and the five entries
  // after it are dropped.
  EXPECT_EQ(st.map.MapCatalog[170].name.substr(0, 4), "M169");
  EXPECT_NE(st.platform.screen->TextRow(12).find("Too many MAPS in MAPLIST.map"), std::string::npos);
}

struct SelectTest : MapListTest {
  void SetUp() override {
    MapListTest::SetUp();
    // The maps run from widest to narrowest as entries 1 to 4, because the fit prefers the last
    // one that holds the view.
    List("38.98", "64",
         "WORLD,0,0,10800\r\nUSA,38,96,1000\r\nEAST,39,77,256\r\nBAY,38.98,76.48,64\r\n");
    LoadMapList(st);
  }
  int Fit(double lat, double lon, double range) {
    st.map.MapCenterLat = lat, st.map.MapCenterLon = lon, st.map.MapRange = range;
    return FitMapForView(st);
  }
};

TEST_F(SelectTest, TheLastMapHoldingTheWholeViewWins) {
  EXPECT_EQ(Fit(38.98, 76.48, 16), 4);
  EXPECT_EQ(st.map.PrevMapSelection, 3);  // the map under it, for Alternate
  // BAY's range of 64 cannot hold a view of 128, so the next check falls back to EAST with 256.
  EXPECT_EQ(Fit(38.98, 76.48, 128), 3);
  EXPECT_EQ(Fit(45, 100, 64), 2);
  EXPECT_EQ(Fit(-30, -150, 64), 1);  // only the world holds it
  EXPECT_EQ(Fit(-30, -150, 20000), 1);  // nothing fits: entry 1
}

TEST_F(SelectTest, OddDigitsRecallAViewOrSetAFixedRangeAtTheCursor) {
  st.map.MapLock = 0;  // keep the map as it is: only the view changes
  st.map.CursorLat = 40;
  st.map.CursorLon = 80;
  RecallView(st, 5);
  EXPECT_DOUBLE_EQ(st.map.MapRange, 128);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 40);
  // Indexed by digit minus 1; each odd digit divides the range by 8, and the zeros fill the places
  // of the even digits.
  const double ranges[] = {8192, 0, 1024, 0, 128, 0, 16, 0, 2};
  for (int d : {3, 7, 9}) {
    RecallView(st, d);
    EXPECT_DOUBLE_EQ(st.map.MapRange, ranges[d - 1]) << d;
  }
  RecallView(st, 1);  // always the list default
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 38.98);
  EXPECT_DOUBLE_EQ(st.map.MapRange, 64);
  st.map.MapCenterLat = 41, st.map.MapRange = 32;
  EXPECT_EQ(MapConfigMenu(st, "S", "7").code, 0);
  EXPECT_EQ(MapConfigMenu(st, "S", "4").code, 0);  // not a save digit
  EXPECT_DOUBLE_EQ(st.map.SavedViews[7].lat, 41);
  EXPECT_DOUBLE_EQ(st.map.SavedViews[4].lat, 0);
  st.map.MapCenterLat = 10;
  // Digit 7 now holds a saved view, so it gives latitude 41 and range 32 instead of the cursor
  // position and the fixed 16.
  RecallView(st, 7);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 41);
  EXPECT_DOUBLE_EQ(st.map.MapRange, 32);
}

TEST_F(SelectTest, ListExtensionAnswerKeepsTheOldOneWhenTooLong) {
  EXPECT_EQ(MapConfigMenu(st, "C", "eas").code, 9);
  EXPECT_EQ(st.map.MapListExtension, "EAS");
  EXPECT_EQ(MapConfigMenu(st, "C", "LONG").code, 9);
  EXPECT_EQ(MapConfigMenu(st, "C", "").code, 9);
  EXPECT_EQ(st.map.MapListExtension, "EAS");
}

TEST_F(SelectTest, MapsMenuPansAndAsksForZooms) {
  st.map.MapCenterLat = 39, st.map.MapCenterLon = 77, st.map.MapRange = 60;
  // The length 2 is needed because a plain literal would end at its leading zero byte. Longitude
  // falls from 77 to 75, which is a move east.
  EXPECT_EQ(MapsMenu(st, std::string("\0M", 2)).code, 1);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLon, 75);
  EXPECT_EQ(MapsMenu(st, std::string("\0H", 2)).code, 1);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 40);
  const RedrawAction up = MapsMenu(st, "u");
  EXPECT_EQ(up.code, 4);
  EXPECT_EQ(up.key, "I");
  EXPECT_EQ(MapsMenu(st, "H").key, "G");
  EXPECT_EQ(PlotsMenu(st, "B").code, 6);
  EXPECT_EQ(st.map.BordersMode, -1);
  // Borders mode starts from half the map range, 60 / 2 = 30, and leaving it puts the full range
  // back.
  EXPECT_DOUBLE_EQ(st.map.BorderRange, 30);
  LeaveBordersMode(st);
  EXPECT_EQ(st.map.BordersMode, 0);
  EXPECT_DOUBLE_EQ(st.map.BorderRange, 60);
}

TEST(SuggestRegionalList, RegionsOfTheCursor) {
  test::TestStation t;
  t.st.map.MapListExtension = "USA";
  struct Case { double lat, lon; const char* region; };
  const Case cases[] = {{42.4, 71.1, "NEA"}, {38.98, 76.48, "EAS"}, {40, 86, "MID"}, {33.7, 84.4, "SE"},
                        {39, 98, "CEN"}, {37.8, 122.2, "WES"}, {47.6, 122.3, "NW"}, {44, 106, "NW"}};
  for (const Case& c : cases)
    EXPECT_EQ(SuggestRegionalList(t.st, c.lat, c.lon), std::string("Below 32mi, Consider M-C-C to .") + c.region)
        << c.lat << " " << c.lon;
  t.st.map.MapListExtension = "EAS";
  EXPECT_EQ(SuggestRegionalList(t.st, 38.98, 76.48), "");  // already the right list
  t.st.map.MapListExtension = "APZ";
  EXPECT_EQ(SuggestRegionalList(t.st, 42.4, 71.1), "");  // not a regional list
}

}  // namespace
}  // namespace tavro
