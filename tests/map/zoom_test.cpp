/*
 * Checks the ways a user changes the map view or the hooked station: zoom keys, fitting all
 * stations, hooking, stepping and the mouse zoom bar. The fixture gives a known view and builds
 * station rows by slot; redraws are counted through the resident slot's UseCount. The mouse test
 * drives MouseToKey, whose result is a key in KeyIn, so mouse and keyboard meet in the same key
 * codes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "map/cursor.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map/zoom.h"
#include "map_fixture.h"

namespace tavro {
namespace {

struct ZoomTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  // The redraws so far: each draw uses the resident slot once more.
  int Selections() const { return static_cast<int>(st.map.Slots[st.map.CurrentMapSlot].UseCount); }
  void SetUp() override {
    test::UseMapScreen(t);
    // A locked, empty slot: every redraw is counted, nothing is loaded.
    st.map.MapLock = 0;
    View(40, 75, 64);
  }
  void View(double lat, double lon, double range) {
    st.map.MapCenterLat = lat, st.map.MapCenterLon = lon, st.map.MapRange = range;
    // 57.296 is degrees per radian. The cosine belongs to the new latitude, so it is renewed
    // together with the centre, before the scale.
    st.map.CenterCos = std::cos(lat / 57.296);
    UpdateViewScale(st);
  }
  void Row(int slot, double lat, double lon) {
    // Nine characters of call and nine of time put the position at column 19, as in a received
    // station line.
    st.table.StationLine[slot] = Fit("N0CALL-" + std::to_string(slot), 9) + " !231200z" + FormatPosition(lat, lon) +
                                 "-" + std::string(43, ' ');
    // StationCount is the highest slot in use, not the number of rows: slots 0 to 3 give 3.
    st.table.StationCount = std::max(st.table.StationCount, slot);
  }
};

TEST_F(ZoomTest, ZoomKeysScaleTheRangeAndRecentreOnTheCursor) {
  st.map.BorderRange = 64;
  st.map.MapListExtension = "USA";
  st.map.CursorLat = 38.98, st.map.CursorLon = 76.48;
  ASSERT_TRUE(ZoomKey(st, ExtendedKey(81)));  // PgDn
  EXPECT_DOUBLE_EQ(st.map.MapRange, 32);
  EXPECT_DOUBLE_EQ(st.map.BorderRange, 32);
  // Zooming by key also moves the centre to the cursor.
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 38.98);
  EXPECT_EQ(st.map.RegionalAdvisory, "Below 32mi, Consider M-C-C to .EAS");
  EXPECT_EQ(Selections(), 1);
  const struct { int scan; double factor; } keys[] = {{73, 2}, {132, 8}, {118, 0.125}, {'V', 0.125}, {71, 1}};
  // Home has the factor 1: it recentres without changing the range.
  for (auto k : keys) EXPECT_EQ(ZoomFactorOfKey(ExtendedKey(k.scan)), k.factor) << k.scan;
  // Zero means that the key is no zoom key; ZoomKey then returns false.
  EXPECT_EQ(ZoomFactorOfKey("I"), 0);
  EXPECT_FALSE(ZoomKey(st, ExtendedKey(72)));
}

TEST_F(ZoomTest, RangeIsClampedAfterTheZoom) {
  View(40, 75, 4096);
  Zoom(st, 8);
  // 4096 x 8 would be 32768, so the upper limit of 8192 applies.
  EXPECT_DOUBLE_EQ(st.map.MapRange, 8192);
  View(40, 75, 0.25);
  Zoom(st, 0.125);
  // 0.25 x 0.125 would be 0.03125, so the lower limit applies.
  EXPECT_DOUBLE_EQ(st.map.MapRange, 0.125);
}

TEST_F(ZoomTest, FitAllTakesThePowerOfTwoAboveTheSpan) {
  Row(0, 39, 76);
  Row(1, 41, 77);
  Row(2, 40, 0);  // no longitude: left out
  FitAllStations(st);
  // The centre is the middle of the extremes: (39 + 41) / 2, and (76 + 77) / 2 for the longitude.
  EXPECT_DOUBLE_EQ(st.map.MapCenterLat, 40);
  EXPECT_DOUBLE_EQ(st.map.MapCenterLon, 76.5);
  EXPECT_DOUBLE_EQ(st.map.MapRange, 64);  // 1 + 1 x 60 = 61
  // Half of the ten degrees of longitude is 5, and 5 x 36 + 1 = 181 is rounded up to 256.
  Row(1, 39.2, 86);  // wide: hn x 36 + 1 = 181
  FitAllStations(st);
  EXPECT_DOUBLE_EQ(st.map.MapRange, 256);
  EXPECT_EQ(Selections(), 2);
}

TEST_F(ZoomTest, HookNearestTogglesAndPrefersTheHigherRowOnTies) {
  Row(0, 40, 75);
  Row(1, 40.5, 75);
  Row(2, 39.5, 75.5);
  st.map.CursorLat = 40.25, st.map.CursorLon = 75;  // between 0 and 1: equal
  st.core.AlarmSlot = 3;
  // Rows 0 and 1 are both 0.25 degrees from the cursor, so the higher row is taken.
  EXPECT_EQ(HookNearest(st), 1);
  EXPECT_EQ(st.core.HookedSlot, 1);
  EXPECT_EQ(st.map.CursorLat, 40.5);  // moved onto it
  EXPECT_EQ(HookNearest(st), 1);      // Enter again: un-hooked
  EXPECT_EQ(st.core.HookedSlot, -1);
  EXPECT_EQ(st.core.AlarmSlot, -1);
}

TEST_F(ZoomTest, SteppingSkipsStationsOutsideTheViewOnlyForTheSkippingKeys) {
  // Slots 1 and 2 lie far outside the view.
  for (int i = 0; i <= 3; ++i) Row(i, i == 1 || i == 2 ? 10 : 40 + i * 0.01, 75);
  // Each step starts from the slot the one before left hooked, so the order of these calls
  // matters.
  EXPECT_EQ(StepStation(st, '>'), 3);
  EXPECT_EQ(st.core.HookedSlot, 3);
  EXPECT_EQ(StepStation(st, '.'), 0);  // wraps past StationCount
  EXPECT_EQ(StepStation(st, '+'), 1);  // a single step, even off screen
  EXPECT_NE(st.platform.screen->TextRow(st.core.TextRows).find("STATION IS OFF SCREEN"), std::string::npos);
  EXPECT_EQ(StepStation(st, '<'), 0);
  EXPECT_EQ(StepStation(st, '-'), 3);  // wraps below 0
}

TEST_F(ZoomTest, ZoomBarClicksScaleTheRangeByTheFieldUnderThePointer) {
  t.fake.mouse.present = true;
  // Presses and releases a button at the given column. The clock moves on by 0.5 seconds first,
  // beyond the 0.2 seconds in which a further click is ignored, and the release is polled so that
  // the next press counts as a new one.
  auto click = [&](int x, int buttons) {
    t.fake.clock.Advance(0.5);
    t.fake.mouse.state = MouseState{x, 175, buttons};
    st.core.KeyIn.clear();
    MouseToKey(st);
    t.fake.mouse.state.buttons = 0;
    MouseToKey(st);
  };
  struct Case { int x; double factor; };
  for (Case c : {Case{320, 1}, Case{240, 0.125}, Case{290, 0.5}, Case{370, 4}, Case{420, 16}}) {
    // Reset each time, so that the factors do not multiply: x = 240 gives 8 and x = 420 gives
    // 1024.
    st.map.MapRange = 64;
    click(c.x, 2);  // right click opens the bar
    EXPECT_TRUE(st.map.ZoomBarOpen);
    EXPECT_NE(st.platform.screen->TextRow(22).find("ZOOM .1 .2 .5  1  2  4  8  16"), std::string::npos);
    const double saved_lat = st.map.CursorLat;
    click(c.x, 1);
    EXPECT_DOUBLE_EQ(st.map.MapRange, 64 * c.factor) << c.x;
    // Because Home has the factor 1, handling this key afterwards recentres without zooming a
    // second time.
    EXPECT_EQ(st.core.KeyIn, ExtendedKey(71)) << "acts as Home";
    EXPECT_DOUBLE_EQ(st.map.CursorLat, saved_lat);
  }
  click(100, 1);
  EXPECT_EQ(st.core.KeyIn, "\r");  // a plain left click is Enter
  // The clock is not advanced here, so this press falls into the ignored interval.
  t.fake.mouse.state = MouseState{100, 175, 1};
  st.core.KeyIn.clear();
  MouseToKey(st);  // within 0.2 seconds of the last click
  EXPECT_EQ(st.core.KeyIn, "");

  st.core.DisplayMode = "POS";  // a list page is shown
  const double lon = st.map.CursorLon;
  click(500, 2);
  EXPECT_EQ(st.map.CursorLon, lon);  // no cursor drawn over the page
  EXPECT_FALSE(st.map.ZoomBarOpen);
}

}  // namespace
}  // namespace tavro
