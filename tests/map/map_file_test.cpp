/*
 * Writes small map files to a fake disk, loads them through the map catalog and checks the
 * resident slots and the pixels drawn. LoadMapFile fills a slot with points and labels and makes
 * it current; MakeResident reuses a slot that already holds the map, and draws it. In a slot a
 * polyline starts with a marker, X 0 and Y the colour, followed by its points, with indexes
 * counted from 1. A map needs both its file, written by Map, and its catalog entry, made by Entry,
 * before it is loaded by index.
 */
#include <gtest/gtest.h>

#include "core/error_trap.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "platform/error.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

// Encodes a point the way DecodePoint reads it: x / 16, y / 8 and the remainders packed as (x %
// 16) * 8 + y % 8, each plus 27. Code(10, 20) gives the bytes 27, 29 and 111. The largest point is
// (3663, 1831), where the first two bytes reach 255.
std::string Code(int x, int y) {
  return {static_cast<char>(27 + x / 16), static_cast<char>(27 + y / 8), static_cast<char>(27 + (x % 16) * 8 + y % 8)};
}

// The line after these seven is the format word, which the tests put first in the body. Words
// after a number are ignored.
const char* kHeader = "40 origin lat\r\n80 origin lon\r\n100 units\r\n0\r\n0\r\n0\r\n0\r\n";

TEST(PointCode, DecodesHighAndLowParts) {
  // A plus sign is 43, so 16 above the base: x is 16 * 16 + 16 / 8 = 258 and y is 16 * 8 + 0 =
  // 128.
  const MapUnits plus = DecodePoint("+++");
  EXPECT_EQ(plus.x, 258);
  EXPECT_EQ(plus.y, 128);
  for (auto [x, y] : {std::pair{1, 0}, {3663, 1831}, {1000, 77}, {15, 7}}) {
    const MapUnits u = DecodePoint(Code(x, y));
    EXPECT_EQ(u.x, x);
    EXPECT_EQ(u.y, y);
  }
  const MapUnits shortgroup = DecodePoint("+,");  // no low part
  EXPECT_EQ(shortgroup.x, 256);
  EXPECT_EQ(shortgroup.y, 136);
}

TEST(MapFilePath, AddsFolderAndExtensionWhereMissing) {
  EXPECT_EQ(MapFilePath("USA                  "), "MAPS\\USA.MAP");
  EXPECT_EQ(MapFilePath("BAY.TXT"), "MAPS\\BAY.TXT");
  EXPECT_EQ(MapFilePath(".X"), "MAPS\\.X.MAP");  // a dot in the first two characters does not count
  EXPECT_EQ(MapFilePath("C:CD"), "C:CD.MAP");
  EXPECT_EQ(MapFilePath("\\OTHER\\M.MAP"), "\\OTHER\\M.MAP");
}

struct MapFileTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  void SetUp() override { t.fake.files.MakeDir("MAPS"); }
  void Map(const std::string& name, const std::string& body) {
    t.fake.files.Write("MAPS\\" + name + ".MAP", std::string(kHeader) + body);
  }
  void Entry(int i, const std::string& name) {
    // Names are padded to the 21 columns of the catalog; a longer one would make the unsigned
    // subtraction wrap.
    st.map.MapCatalog[i] = MapCatalogEntry{name + std::string(21 - name.size(), ' '), 40, 80, 64};
    st.map.MapCatalogCount = std::max(st.map.MapCatalogCount, i);
  }
  const MapSlot& Current() { return st.map.Slots[st.map.CurrentMapSlot]; }
};

TEST_F(MapFileTest, TheThreeFormatsReadTheSamePolylinesAndLabels) {
  const std::string labels = "Annapolis,38.98,76.48,32\r\nRD_Main,39,76,8\r\n";
  // In the plain format the numbers of a polyline may continue on the next line; 0,0 starts a
  // polyline, its colour follows, and 0,-1 ends the last one.
  Map("PLAIN", "Plain\r\n0,0\r\n3 water\r\n10,20,30\r\n40\r\n0,0\r\n6\r\n50,60,0,-1\r\n" + labels);
  Map("COMP", "Compressed\r\n 0,0\r\n3\r\n" + Code(10, 20) + "\r\n" + Code(30, 40) + "\r\n 0,0\r\n6\r\n" +
                  Code(50, 60) + "\r\n 0,-1\r\nskipped\r\n" + labels);
  Map("LINE", "LineFormat\r\n3\r\n" + Code(10, 20) + Code(30, 40) + "\r\n6\r\n" + Code(50, 60) + "\r\n-1\r\n" + labels);
  const char* names[] = {"PLAIN", "COMP", "LINE"};
  for (int i = 0; i < 3; ++i) {
    Entry(i + 1, names[i]);
    LoadMapFile(st, i + 1);
    const MapSlot& s = Current();
    // Two markers and three points: (0,3), (10,20), (30,40), (0,6), (50,60).
    ASSERT_EQ(s.PointCount, 5) << names[i];
    EXPECT_EQ(s.OriginLat, 40);
    EXPECT_EQ(s.MapUnitsPerDegree, 100);
    const int16_t xs[] = {0, 0, 10, 30, 0, 50}, ys[] = {0, 3, 20, 40, 6, 60};
    for (int p = 1; p <= 5; ++p) {
      EXPECT_EQ(s.X[p], xs[p]) << names[i] << p;
      EXPECT_EQ(s.Y[p], ys[p]) << names[i] << p;
    }
    ASSERT_EQ(s.LabelCount, 2) << names[i];
    EXPECT_EQ(s.Labels[1].text, "Annapolis   ");
    EXPECT_DOUBLE_EQ(s.Labels[2].threshold, 8);
  }
  EXPECT_EQ(st.map.CurrentMapSlot, 2);
}

TEST_F(MapFileTest, PointsAreStoredScaledForTheShortScreenButColoursAreNot) {
  st.core.VerticalScale = 0.5714286;
  Map("LINE", "LineFormat\r\n12\r\n" + Code(10, 35) + Code(11, 36) + "\r\n-1\r\n");
  Entry(1, "LINE");
  LoadMapFile(st, 1);
  // Y[1] is the marker's colour; scaled like a point it would be 7.
  EXPECT_EQ(Current().Y[1], 12);
  EXPECT_EQ(Current().Y[2], 20);  // 35 x 0.5714 rounded
}

TEST_F(MapFileTest, AFourthMapReplacesTheLeastDrawnSlot) {
  for (int i = 1; i <= 4; ++i) {
    Map("M" + std::to_string(i), "LineFormat\r\n3\r\n" + Code(1, 1) + Code(2, 2) + "\r\n-1\r\n");
    Entry(i, "M" + std::to_string(i));
  }
  for (int i = 1; i <= 3; ++i) LoadMapFile(st, i);
  st.map.Slots[0].UseCount = 5;
  // The lowest count, so this slot gives way; the load then sets the counts back to 1, and the
  // next choice starts level.
  st.map.Slots[1].UseCount = 2;
  st.map.Slots[2].UseCount = 3;
  LoadMapFile(st, 4);
  EXPECT_EQ(st.map.CurrentMapSlot, 1);
  EXPECT_EQ(st.map.Slots[1].FileName.substr(0, 2), "M4");
  for (const MapSlot& s : st.map.Slots) EXPECT_EQ(s.UseCount, 1);
  // A map already resident is reused, not read again.
  t.fake.files.Remove("MAPS\\M1.MAP");
  st.map.MapRange = 64;
  MakeResident(st, 1);
  EXPECT_EQ(st.map.CurrentMapSlot, 0);
  EXPECT_EQ(st.map.Slots[0].UseCount, 2);  // drawn once more
}

TEST_F(MapFileTest, MissingFilesAndFullSlots) {
  Entry(1, "GONE");
  LoadMapFile(st, 1);
  EXPECT_EQ(st.map.CurrentMapSlot, 0);
  EXPECT_EQ(st.map.MapEverLoaded, 0);
  EXPECT_THROW(MakeResident(st, 1), QuitProgram);  // no map was ever loaded

  std::string codes;
  // 3000 points exceed the slot's capacity. x runs from 1 to 100 and is never 0, which marks the
  // start of a polyline.
  for (int i = 0; i < 3000; ++i) codes += Code(1 + i % 100, 1);
  Map("BIG", "LineFormat\r\n3\r\n" + codes + "\r\n-1\r\n");
  Entry(2, "BIG");
  try {
    LoadMapFile(st, 2);
    FAIL() << "a map over the slot's capacity must fail";
  } catch (const PlatformError&) {
  }
  // The failed load leaves an empty slot, without the name or points of the half-read map.
  EXPECT_EQ(st.map.Slots[0].PointCount, 0);
  EXPECT_EQ(st.map.Slots[0].FileName, "");
}

// A file larger than any map can be is not read whole nor loaded; the map
// loaded before stays.
TEST_F(MapFileTest, AFileLargerThanAnyMapIsRefused) {
  Map("SMALL", "LineFormat\r\n3\r\n" + Code(1, 1) + Code(2, 2) + "\r\n-1\r\n");
  Entry(1, "SMALL");
  LoadMapFile(st, 1);
  const int loaded = st.map.CurrentMapSlot;
  // 2 << 20 blanks are 2 MiB, twice the limit. The refusal is reported in MapFault, not thrown.
  Map("HUGE", "LineFormat\r\n3\r\n" + std::string(2 << 20, ' ') + "\r\n-1\r\n");
  Entry(2, "HUGE");
  LoadMapFile(st, 2);
  EXPECT_EQ(st.map.MapFault, "MAPS\\HUGE.MAP is over 1 MiB: no map is that large, not loaded");
  EXPECT_EQ(st.map.CurrentMapSlot, loaded);
  EXPECT_EQ(RTrim(Current().FileName), "SMALL");
}

TEST_F(MapFileTest, RangeLimitsAfterSelection) {
  Map("FINE", "LineFormat\r\n-1\r\n");
  Entry(1, "FINE");
  LoadMapFile(st, 1);
  struct Case { double units, range, expect; };
  // The upper limit is 8192. The lower one depends on the map's units per degree, 1/8 at 100 and
  // 1/32 at 2400, so 0.1 is raised for the first and kept for the second.
  const Case cases[] = {{100, 9000, 8192}, {100, 0.1, 0.125}, {2400, 0.1, 0.1}, {2400, 0.01, 0.03125}};
  for (const Case& c : cases) {
    st.map.Slots[0].MapUnitsPerDegree = c.units;
    st.map.MapRange = c.range;
    ClampRange(st);
    EXPECT_DOUBLE_EQ(st.map.MapRange, c.expect) << c.units << " " << c.range;
  }
}

TEST_F(MapFileTest, MalformedFilesLoadWhatTheyCanAndDrawSafely) {
  std::string noise;
  // 7919 is odd, so the byte runs through the 256 values in a fixed order, the same in each run.
  for (int i = 0; i < 4000; ++i) noise += static_cast<char>((i * 7919) % 256);
  const std::string files[] = {
      "",
      "40\r\n",
      std::string(kHeader) + "Compressed\r\n 0,0\r\n\r\n\x01\r\nab\r\n 0,-1\r\n",
      std::string(kHeader) + "LineFormat\r\n99999\r\n\x01\x02\r\n-1\r\n,,,\r\nonly text\r\n",
      std::string(kHeader) + "Plain\r\n0,0\r\n5\r\n1e9,-1e9,7\r\n",
      std::string(kHeader) + "LineFormat\r\n" + noise,
      noise,
  };
  int n = 0;
  for (const std::string& f : files) {
    const std::string name = "BAD" + std::to_string(++n);
    t.fake.files.Write("MAPS\\" + name + ".MAP", f);
    Entry(1, name);
    // PlatformError is the one exception accepted here; another would fail the test.
    try {
      LoadMapFile(st, 1);
    } catch (const PlatformError&) {
      continue;  // over a slot's capacity: reported through the trap
    }
    st.map.MapRange = 64;
    st.map.MapCenterLat = 40;
    st.map.MapCenterLon = 80;
    DrawMapScreen(st);
    EXPECT_LE(Current().PointCount, MapSlot::kMaxPoints) << n;
  }
}

// A map of two crossing lines through the centre: horizontal colour 12,
// vertical colour 3, drawn at 40 N 80 W.
struct DrawTest : MapFileTest {
  void SetUp() override {
    MapFileTest::SetUp();
    // Origin 41 N 81 W at 60 units per degree; the centre is at (60, 60).
    const std::string body = "LineFormat\r\n12\r\n" + Code(30, 60) + Code(90, 60) + "\r\n3\r\n" + Code(60, 30) +
                             Code(60, 90) + "\r\n-1\r\n";
    // One unit is a minute here: x runs east from 81 W and y south from 41 N, so the lines reach
    // 30 minutes to either side of the centre.
    t.fake.files.Write("MAPS\\CROSS.MAP", "41\r\n81\r\n60\r\n0\r\n0\r\n0\r\n0\r\n" + body);
    Entry(1, "CROSS");
    st.map.MapCenterLat = 40;
    st.map.MapCenterLon = 80;
  }
  int At(int x, int y) { return st.platform.screen->Point(x, y); }
};

TEST_F(DrawTest, SwitchesHideAndDimPolylines) {
  st.map.MapRange = 32;
  MakeResident(st, 1);
  // (300, 175) lies on the horizontal line, left of the centre at (320, 175), and (320, 150) on
  // the vertical one above it. RoadsOn governs colour 12, WaterOn colour 3.
  EXPECT_EQ(At(300, 175), 12);
  EXPECT_EQ(At(320, 150), 3);
  st.map.RoadsOn = 0;
  st.map.DimOn = -1;
  MakeResident(st, 1);
  EXPECT_EQ(At(300, 175), 0);
  EXPECT_EQ(At(320, 150), 3);
  st.map.RoadsOn = -1;
  st.map.WaterOn = 0;
  MakeResident(st, 1);
  EXPECT_EQ(At(300, 175), 4);  // 12 dimmed
  EXPECT_EQ(At(320, 150), 0);
}

TEST_F(DrawTest, AMapIsNotDrawnBelowItsResolution) {
  st.map.MapRange = 14;  // 900 / 60 = 15
  MakeResident(st, 1);
  EXPECT_EQ(At(310, 175), 0);
  st.map.MapRange = 15;
  MakeResident(st, 1);
  EXPECT_EQ(At(310, 175), 12);
}

TEST_F(DrawTest, AKeyPressEndsTheVectorsButTheScreenIsFinished) {
  st.map.MapRange = 32;
  t.fake.keyboard.Type("x");
  // A station above the centre of the view (where the cursor is drawn).
  AddStation(st, "K1ABC");
  st.table.StationLine[1] = Fit("K1ABC     @231200z4012.00N/08000.00W>", 80);
  MakeResident(st, 1);
  EXPECT_EQ(At(300, 175), 0);  // the loop ended at the first marker
  EXPECT_EQ(At(320, 150), 0);
  auto plotted = [&] {
    // Counts pixels other than the background and the two line colours, so what is left in this
    // box is the station.
    int n = 0;
    for (int y = 100; y <= 150; ++y)
      for (int x = 300; x <= 340; ++x) n += At(x, y) != 0 && At(x, y) != 12 && At(x, y) != 3;
    return n;
  };
  EXPECT_EQ(plotted(), 0);  // stations wait while a key is queued
  // Poll also takes the key off the queue, so the MakeResident below runs without one.
  EXPECT_EQ(t.fake.keyboard.Poll(), "x");  // the key stays queued
  EXPECT_NE(st.platform.screen->TextRow(1).find("CROSS"), std::string::npos);
  MakeResident(st, 1);
  EXPECT_GT(plotted(), 0);  // without a key the station is drawn
}

}  // namespace
}  // namespace tavro
