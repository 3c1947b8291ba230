/*
 * Checks how a received line in WorkLine replaces the stored row of CurrentSlot. CommitUpdate
 * refuses bad lines, merges the rest with the old row, and then sets off what depends on the
 * change: drawing, history, printing, the proximity alarm, the own position and waypoints.
 * ChangeTest is also called directly, because it decides through PositionChanged whether a report
 * counts as a change. The tests share one stored station in slot 1 and look for the effects in the
 * station state and on the fake devices.
 */
#include "ui/commit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

// Columns count from 1: call from 1, flag in 10, @ in 11, time from 12, latitude from 19,
// longitude from 28, symbol in 37, comment from 38. The expectations below depend on this layout.
const char kStored[] = "K1ABC     @231200z3858.80N/07629.00W>old comment that is long";

class CommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ts.fake.screen.SetMode(9);
    ts.fake.screen.SetTextRows(43);
    ts.st.core.UtcStamp = "231200z";
    AddStation(ts.st, "K1ABC");
    Row() = Fit(kStored, 80);
    // The station must not pass as new, since that flag alone decides the alarm in radar mode 0.
    ts.st.table.NewStationFlag = 0;
  }
  std::string& Row() { return ts.st.table.StationLine[1]; }
  // A map view of a few miles around the stored position.
  void ViewAroundTheStation() {
    ts.st.map.MapCenterLat = 38.98;
    ts.st.map.MapCenterLon = 76.48;
    ts.st.map.MapRange = 8;
    // 57.296 turns degrees into radians. The centre 38.98 is 38 degrees 58.80 minutes, the
    // latitude of the stored row.
    ts.st.map.CenterCos = std::cos(38.98 / 57.296);
    UpdateViewScale(ts.st);
  }
  // Pixels drawn where the station's symbol goes, at the centre of the view.
  int SymbolPixels() const {
    int n = 0;
    for (int y = 160; y <= 190; ++y)
      for (int x = 300; x <= 340; ++x) n += ts.fake.screen.Point(x, y) != 0;
    return n;
  }
  // Always commits to slot 1. A test for the own station must set CurrentSlot itself and call
  // CommitUpdate directly.
  void Commit(const std::string& work) {
    ts.st.core.CurrentSlot = 1;
    ts.st.core.WorkLine = Fit(work, 80);
    CommitUpdate(ts.st);
  }
  test::TestStation ts;
};

// The samples put the bad character in column 11, inside the latitude and in column 36, the last
// of the longitude. A refusal still clears CommitRequest, so the same line is not left waiting.
TEST_F(CommitTest, RejectsPercentOrAmpersandInsideThePositionColumns) {
  const std::string rejected[] = {
      "K1ABC     @231300z3858.%0N/07629.00W>new",
      "K1ABC     @231300z3858.80N/07629.00&>new",
      "K1ABC     %231300z3858.80N/07629.00W>new",
  };
  for (const std::string& w : rejected) {
    ts.st.core.CommitRequest = -1;
    Commit(w);
    EXPECT_EQ(Row(), Fit(kStored, 80)) << w;
    EXPECT_EQ(ts.st.core.CommitRequest, 0);
  }
  Commit("K1ABC     @231300z3858.80N/07629.00W>new & 100%");  // from column 37 on it is text
  EXPECT_EQ(Mid(Row(), 12, 6), "231300");
}

// Unlike a refused line, a commit without a slot returns before it touches anything, so the
// request stays set.
TEST_F(CommitTest, NoSlotMeansNoCommit) {
  ts.st.core.CurrentSlot = -1;
  ts.st.core.CommitRequest = -1;
  ts.st.core.WorkLine = Fit("K1ABC     @231300z3858.80N/07629.00W>new", 80);
  CommitUpdate(ts.st);
  EXPECT_EQ(ts.st.core.CommitRequest, -1);
  EXPECT_EQ(Row(), Fit(kStored, 80));
}

// The new line ends at column 40, so the old text from column 41 on shows through: "old comment"
// becomes "new comment". The stored flag T also survives the blank in the new line. A percent sign
// in column 10 asks for full replacement and is not stored itself.
TEST_F(CommitTest, ShortLineKeepsTheOldTailUnlessColumnTenIsPercent) {
  SetChar(Row(), 10, 'T');
  Commit("K1ABC     @231300z3858.80N/07629.00W>new");
  EXPECT_EQ(RTrim(Row()), "K1ABC    T@231300z3858.80N/07629.00W>new comment that is long");

  Row() = Fit(kStored, 80);
  Commit("K1ABC    %@231300z3858.80N/07629.00W>new");
  EXPECT_EQ(RTrim(Row()), "K1ABC     @231300z3858.80N/07629.00W>new");  // flag column stays blank
}

TEST_F(CommitTest, IgnoreUnplottedReportsAndKeepsTheOldRow) {
  ts.st.settings.IgnoreUnplotted = -1;
  ts.st.core.DisplayMode = " MP";
  ViewAroundTheStation();
  // Three degrees north is far outside a view with a range of 8, while the later report, one
  // minute north, still falls inside it.
  Commit("K1ABC     @231300z4158.80N/07629.00W>far away");
  EXPECT_EQ(Row(), Fit(kStored, 80));
  EXPECT_EQ(ts.fake.screen.TextAt(43, 2, 4), "Ignr");

  Commit("K1ABC     @231300z3859.80N/07629.00W>near");
  EXPECT_EQ(Mid(Row(), 38, 4), "near");
}

// Nothing clears the screen between the commits, so the cases that must draw nothing have to come
// before the one that draws.
TEST_F(CommitTest, DrawsOnTheVisiblePageOnlyWhereAMapIsShownAndNotWhileDozing) {
  ViewAroundTheStation();
  ts.st.core.TwoPages = 0;
  ts.st.core.DisplayMode = "POS";
  Commit("K1ABC     @231300z3858.80N/07629.00W>list");
  EXPECT_EQ(SymbolPixels(), 0);  // a list page: nothing drawn over it
  ts.st.core.DisplayMode = " MP";
  ts.st.core.Dozing = -1;
  Commit("K1ABC     @231300z3858.80N/07629.00W>dozing");
  EXPECT_EQ(SymbolPixels(), 0);
  ts.st.core.Dozing = 0;
  // The commit has to switch to page 0 for the drawing and then restore page 1, or the caller's
  // unfinished hidden page would receive the symbol.
  ts.fake.screen.SetPages(1, 0);  // drawing on the hidden page while page 0 shows the map
  Commit("K1ABC     @231300z3858.80N/07629.00W>map");
  EXPECT_EQ(ts.fake.screen.ActivePage(), 1);  // given back
  EXPECT_EQ(SymbolPixels(), 0);
  ts.fake.screen.SetPages(0, 0);
  EXPECT_GT(SymbolPixels(), 0);  // drawn on the map that shows
}

// A move erases the old symbol in colour 1, except in the two-colour mode.
TEST_F(CommitTest, AMoveErasesTheOldSymbolButNotInTheTwoColourMode) {
  for (int mode : {9, 2}) {
    // A fresh station for each mode keeps the pixels and the moved row of one pass out of the
    // next.
    test::TestStation fresh;
    Station& s = fresh.st;
    AddStation(s, "K1ABC");
    s.table.StationLine[1] = Fit(kStored, 80);
    s.map.MapCenterLat = 38.98;
    s.map.MapCenterLon = 76.48;
    s.map.MapRange = 8;
    s.map.CenterCos = std::cos(38.98 / 57.296);
    UpdateViewScale(s);
    s.core.DisplayMode = " MP";
    s.core.TwoPages = 0;
    s.core.ScreenMode = mode;
    s.core.CurrentSlot = 1;
    s.core.WorkLine = Fit("K1ABC     @231300z3859.80N/07629.00W>moved", 80);
    fresh.fake.screen.Cls();
    CommitUpdate(s);
    int erased = 0;  // colour 1 where the symbol was, at the centre
    for (int y = 167; y <= 183; ++y)
      for (int x = 312; x <= 328; ++x) erased += fresh.fake.screen.Point(x, y) == 1;
    EXPECT_EQ(erased > 0, mode != 2) << mode;
  }
}

// Without PosFilter the limit lies between 0.04 and 0.05 minutes; with it 0.01 minutes is enough.
// Comment text counts only from column 45, so XYZ in columns 38 to 40 passes unnoticed while
// "short" for "long" at column 58 does not. A changed comment under the symbol _ counts only with
// LogWxAll.
TEST_F(CommitTest, ChangeTestThresholds) {
  struct Case {
    std::string work;
    int pos_filter, log_wx_all;
    bool changed;
  };
  const std::string same = "K1ABC     @231300z3858.80N/07629.00W>old comment that is long";
  const Case cases[] = {
      {same, 0, 0, false},
      {"K1ABC     @231300z3858.84N/07629.00W>old comment that is long", 0, 0, false},  // 0.00067 deg
      {"K1ABC     @231300z3858.85N/07629.00W>old comment that is long", 0, 0, true},   // 0.00083 deg
      {"K1ABC     @231300z3858.80N/07629.05W>old comment that is long", 0, 0, true},
      {"K1ABC     @231300z3858.80N/07629.00E>old comment that is long", 0, 0, true},   // hemisphere alone
      {"K1ABC     @231300z3858.8 N/07629.00W>old comment that is long", 0, 0, false},  // other text, same place
      {"K1ABC     @231300z3858.81N/07629.00W>old comment that is long", 1, 0, true},   // 0.00017 deg
      {"K1ABC     @231300z3858.80N/07629.00W>old comment that is short", 0, 0, true},
      {"K1ABC     @231300z3858.80N/07629.00W>XYZ comment that is long", 0, 0, false},  // before column 45
      {"K1ABC     @231300z3858.80N/07629.00W_old comment that is wind", 0, 0, false},
      {"K1ABC     @231300z3858.80N/07629.00W_old comment that is wind", 0, -1, true},
      {"K1ABC     @231300z3858.80N/07629.00WWold comment that is long", 1, 0, true},  // counts by itself
      {"K1ABC     @231300z3858.80N/07629.00WWold comment that is long", 0, 0, false},
  };
  for (const Case& c : cases) {
    Row() = Fit(kStored, 80);
    ts.st.settings.PosFilter = c.pos_filter;
    ts.st.settings.LogWxAll = c.log_wx_all;
    ts.st.core.CurrentSlot = 1;
    ts.st.core.WorkLine = Fit(c.work, 80);
    ChangeTest(ts.st, ParseLinePosition(ts.st.core.WorkLine));
    EXPECT_EQ(ts.st.core.PositionChanged != 0, c.changed) << c.work << " pf=" << c.pos_filter;
  }
  // A stored row without its trailing blanks holds the same comment.
  ts.st.settings.PosFilter = 0;
  Row() = kStored;
  ts.st.core.WorkLine = Fit(same, 80);
  ChangeTest(ts.st, ParseLinePosition(ts.st.core.WorkLine));
  EXPECT_EQ(ts.st.core.PositionChanged, 0);
  // The extra letters lie beyond the end of the shorter stored row, so the comparison must not
  // stop at its length.
  ts.st.core.WorkLine = Fit(same + "er", 80);
  ChangeTest(ts.st, ParseLinePosition(ts.st.core.WorkLine));
  EXPECT_NE(ts.st.core.PositionChanged, 0);
}

TEST_F(CommitTest, MovementAddsAHistoryLineAndPrintsWhenAsked) {
  ts.st.settings.PrintMode = 64;
  Commit("K1ABC     @231300z3858.80N/07629.00W>old comment that is long");
  // A newer time at the same place with the same comment is no change, so it neither fills the
  // history nor uses paper.
  EXPECT_EQ(ts.st.core.HistoryCount, 0);
  EXPECT_TRUE(ts.fake.printer.lines.empty());
  Commit("K1ABC     @231300z3859.80N/07629.00W>moved");
  EXPECT_EQ(ts.st.core.HistoryCount, 1);
  EXPECT_EQ(ts.st.core.HistoryBuffer[1], Row());
  EXPECT_EQ(ts.fake.printer.lines.size(), 1u);

  // A full history buffer is written out before the line goes in.
  ts.st.settings.LogEnabled = -1;
  ts.fake.files.MakeDir("HSTS");
  ts.st.core.HistoryCount = 159;
  Commit("K1ABC     @231300z3900.80N/07629.00W>moved again");
  EXPECT_EQ(ts.fake.files.List("HSTS\\*.*").size(), 1u);
  EXPECT_EQ(ts.st.core.HistoryCount, 1);
}

// With logging off the full buffer drops its ten oldest lines.
TEST_F(CommitTest, HistoryNeverRunsPastItsBufferWhenNotLogged) {
  ts.st.core.HistoryCount = 160;
  Commit("K1ABC     @231300z3950.00N/07629.00W>far");
  // Ten lines leave and one enters: 160 - 10 + 1 = 151.
  EXPECT_EQ(ts.st.core.HistoryCount, 151);
  EXPECT_EQ(ts.st.core.HistoryBuffer[151], Row());
}

// Mode 0 alarms only for a new station, mode 1 wants the flag R, and mode 2 takes whatever is in
// range. The alarm shows in two places that must agree: AlarmSlot and the A in column 10.
TEST_F(CommitTest, ProximityAlarmByMode) {
  struct Case {
    int mode;
    int new_station;
    char flag;
    bool alarm;
  };
  const Case cases[] = {
      {0, -1, ' ', true}, {0, 0, ' ', false}, {1, -1, ' ', false},
      {1, -1, 'R', true}, {2, 0, ' ', true},
  };
  for (const Case& c : cases) {
    Row() = Fit(kStored, 80);
    SetChar(Row(), 10, c.flag);
    ts.st.core.AlarmSlot = -1;
    ts.st.core.OwnLat = 38.98;
    ts.st.core.OwnLon = 76.48;
    ts.st.settings.RadarRange = 0.1;
    ts.st.settings.RadarMode = c.mode;
    ts.st.table.NewStationFlag = c.new_station;
    Commit("K1ABC     @231300z3858.80N/07629.00W>here");
    EXPECT_EQ(ts.st.core.AlarmSlot == 1, c.alarm) << c.mode << c.flag;
    EXPECT_EQ(CharAt(Row(), 10) == 'A', c.alarm);
  }
  Row() = Fit(kStored, 80);
  ts.st.core.AlarmSlot = -1;
  // The loop leaves RadarMode at 2, so distance alone keeps this station, seven degrees away, from
  // raising the alarm.
  Commit("K1ABC     @231300z4558.80N/07629.00W>far");
  EXPECT_EQ(ts.st.core.AlarmSlot, -1);
}

TEST_F(CommitTest, OwnSlotUpdatesTheOwnPositionAndWaypointsGoOut) {
  ts.st.table.StationLine[0] = Fit("N0CALL    @231200z0000.00N/00000.00W/", 80);
  ts.st.core.CurrentSlot = 0;
  ts.st.core.WorkLine = Fit("N0CALL    @231300z3930.00N/07500.00W/", 80);
  CommitUpdate(ts.st);
  // 3930.00N is 39 + 30 / 60 = 39.5 degrees. West longitude is held as a positive number.
  EXPECT_DOUBLE_EQ(ts.st.core.OwnLat, 39.5);
  EXPECT_DOUBLE_EQ(ts.st.core.OwnLon, 75);

  // A waypoint-flagged station goes to the GPS through the TNC.
  ts.st.devices.gps.WaypointOutput = -1;
  ts.fake.com[1].Open({});
  // The flag is set in the stored row, and the merge carries it over the blank of the incoming
  // line.
  SetChar(Row(), 10, 'W');
  Commit("K1ABC     @231300z3858.80N/07629.00W>wp");
  EXPECT_NE(ts.fake.com[1].written.find("GPWPL,3858.80,N,07629.00,W,K1ABC"), std::string::npos);
}

}  // namespace
}  // namespace tavro
