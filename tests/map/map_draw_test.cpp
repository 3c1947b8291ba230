#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "map/features_menu.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map_fixture.h"
#include "ui/maps_menu.h"

namespace tavro {
namespace {

struct MapScreenTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  Screen& s = *st.platform.screen;
  void SetUp() override {
    test::UseMapScreen(t);
    t.fake.files.MakeDir("MAPS");
    t.fake.files.Write("MAPS\\EMPTY.MAP", "40\r\n80\r\n60\r\n0\r\n0\r\n0\r\n0\r\nLineFormat\r\n-1\r\n");
    Entry(1, "EMPTY", 40, 80, 64);
    st.map.MapCenterLat = 40;
    st.map.MapCenterLon = 80;
    st.map.MapRange = 20;
  }
  void Entry(int i, const std::string& name, double lat, double lon, double range) {
    st.map.MapCatalog[i] = MapCatalogEntry{Fit(name, 21), lat, lon, range};
    st.map.MapCatalogCount = std::max(st.map.MapCatalogCount, i);
  }
  std::string Row(int r) { return s.TextRow(r); }
};

TEST_F(MapScreenTest, StatusFieldsNoticesAndTheLockFrame) {
  st.core.HistoryCount = 41;  // half of it is the track memory in per cent
  st.map.WaterOn = 0;
  st.map.LabelColour = 0;
  st.map.DefaultListFlag = -1;
  st.map.MapListExtension = "APZ";
  st.map.MapLock = 0;
  MakeResident(st, 1);
  EXPECT_EQ(Row(42).substr(39, 25), " <--- 20 Statute Mi ---> ");
  EXPECT_EQ(Row(42).substr(64, 15), " Track Mem 20% ");
  EXPECT_EQ(Left(Row(43), 19), "Features OFF = L W ");
  EXPECT_NE(Row(39).find("Using MAPLIST.APZ"), std::string::npos);
  EXPECT_EQ(Row(1).substr(60, 20), Fit("EMPTY", 20));
  EXPECT_EQ(s.Point(1, 100), 15);  // the lock frame
  st.map.DisplayFilter = "DoW";
  st.map.Metric = -1;
  MakeResident(st, 1);
  EXPECT_EQ(Row(42).substr(39, 21), " <--- 32.1 Kilometers");
  EXPECT_EQ(Left(Row(43), 32), "Displaying ONLY SELECTED Symbols");
}

TEST_F(MapScreenTest, BordersShowOutlinesNamesAndMarksOfSimilarMaps) {
  Entry(2, "SMALL", 40, 80, 16);
  Entry(3, "HUGE", 40, 80, 8192);
  MakeResident(st, 1);
  st.map.BordersMode = -1;
  st.map.BorderRange = 8;
  s.Cls();
  ShowMapMarks(st);
  // SMALL (16 > 8, not above 16): outlined in colour 9 + 4, named at its corner.
  const double h = 16 * st.map.MapScale / 60, w = h * 1.8;
  EXPECT_EQ(s.Point(320 + static_cast<int>(w), 175), 13);
  const int row = static_cast<int>(std::lround((175 + h) / 8));
  EXPECT_NE(Row(row).find("SMALL"), std::string::npos);
  // Its centre mark: 8 < 20 < 32, white as it is smaller than the view.
  EXPECT_EQ(s.Point(320, 175 - 3), 15);
  EXPECT_NE(Row(42).find(" Showing BORDERS of all MAPS in MAPLIST.APZ file with ranges of about 8mi."),
            std::string::npos);
  EXPECT_NE(Row(43).find("Use SPACE BAR to cancel"), std::string::npos);
  BorderRangeKey(st, '[');  // 16: SMALL is no longer above the threshold
  EXPECT_DOUBLE_EQ(st.map.BorderRange, 16);
}

TEST_F(MapScreenTest, LockedMapStaysWhateverTheView) {
  t.fake.files.Write("MAPS\\OTHER.MAP", "10\r\n10\r\n60\r\n0\r\n0\r\n0\r\n0\r\nLineFormat\r\n-1\r\n");
  Entry(2, "OTHER", 40, 80, 32);
  SelectMapForView(st);
  EXPECT_EQ(Trim(st.map.Slots[st.map.CurrentMapSlot].FileName), "OTHER");
  ToggleMapLock(st);
  const int locked = st.map.MapLock;
  st.map.MapRange = 50;  // only EMPTY fits now
  SelectMapForView(st);
  EXPECT_EQ(st.map.CurrentMapSlot, locked);
  ToggleMapLock(st);
  EXPECT_EQ(st.map.MapLock, -1);
  SelectMapForView(st);
  EXPECT_EQ(Trim(st.map.Slots[st.map.CurrentMapSlot].FileName), "EMPTY");
  // Alternate: the map under this one, drawn over the screen.
  st.map.MapRange = 20;
  SelectMapForView(st);
  CarryOutRedrawAction(st, {7, ""});
  EXPECT_EQ(Trim(st.map.Slots[st.map.CurrentMapSlot].FileName), "EMPTY");
}

TEST(FeaturesMenu, TogglesAndTheirRedrawCodes) {
  test::TestStation t;
  MapState& m = t.st.map;
  EXPECT_EQ(FeaturesMenu(t.st, ""), 0);
  EXPECT_EQ(FeaturesMenu(t.st, "C"), 1);  // calls now off: a full redraw
  EXPECT_EQ(m.CallsOn, 0);
  EXPECT_EQ(FeaturesMenu(t.st, "c"), 2);  // on again: replot the stations
  EXPECT_EQ(FeaturesMenu(t.st, "H"), 1);
  EXPECT_EQ(FeaturesMenu(t.st, "H"), 2);
  EXPECT_EQ(FeaturesMenu(t.st, "L", "5"), 3);
  EXPECT_EQ(m.LabelColour, 5);
  EXPECT_EQ(FeaturesMenu(t.st, "*"), 1);
  EXPECT_EQ(m.RailOn, 0);
  EXPECT_EQ(FeaturesMenu(t.st, "D"), 1);
  EXPECT_EQ(FeaturesMenu(t.st, "A"), 1);  // maps off: roads and water with them
  EXPECT_EQ(m.MapsOn, 0);
  EXPECT_EQ(m.RoadsOn, 0);
  EXPECT_EQ(m.WaterOn, 0);
  m.BordersOn = m.CallsOn = 0;
  EXPECT_EQ(FeaturesMenu(t.st, "A"), 1);  // on: every class back, labels colour 1, no dimming
  EXPECT_EQ(m.RoadsOn & m.WaterOn & m.BordersOn & m.CallsOn & m.HeadingsOn, -1);
  EXPECT_EQ(m.LabelColour, 1);
  EXPECT_EQ(m.DimOn, 0);
}

}  // namespace
}  // namespace tavro
