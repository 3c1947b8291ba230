/*
 * Checks StartUp: the screen mode it settles on, what it does when no mode can be set, the order
 * in which it runs the hooks, and the table size it ends with. The fake screen refuses chosen
 * modes. Recording hooks append their names to one list, so the order is compared as a whole. Some
 * hooks also set what StartUp acts on afterwards, such as the last error, the map centre and the
 * configured capacity.
 */
#include "core/start_up.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "map/map_state.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

TEST(StartUp, DisplayFallsBackSilentlyWhereTheScreenRefuses) {
  struct Case {
    std::vector<int> refused;
    bool refuse_43, single_page;
    int mode, rows, two_pages;
    double centre;
    int row_height;
  };
  // The modes fall back from 9 to 8 to 2. Mode 9 that refuses 43 rows stays in use with 25 rows of
  // height 14, and 25 x 14 is 350 lines, hence the centre at 175. With 25 rows of height 8 the
  // screen has 200 lines and the centre is 100.
  const Case cases[] = {
      {{}, false, false, 9, 43, -1, 175, 8},
      {{9}, false, false, 8, 25, -1, 100, 8},  // 43 rows need 350 lines
      {{9, 8}, false, true, 2, 25, 0, 100, 8},
      {{}, true, true, 9, 25, 0, 175, 14},
  };
  for (const Case& c : cases) {
    test::TestStation ts;
    ts.fake.screen.RefuseModes(c.refused, c.refuse_43, c.single_page);
    StartUp(ts.st);
    const CoreState& core = ts.st.core;
    EXPECT_EQ(core.ScreenMode, c.mode);
    EXPECT_EQ(ts.fake.screen.Mode(), c.mode);
    EXPECT_EQ(core.TextRows, c.rows);
    EXPECT_EQ(ts.fake.screen.TextRows(), c.rows);
    EXPECT_EQ(core.TwoPages, c.two_pages);
    EXPECT_EQ(core.VerticalCentre, c.centre);
    EXPECT_EQ(core.RowHeight, c.row_height);
    EXPECT_EQ(core.ErrorsResumed, 0);  // no box for a refusal
    EXPECT_EQ(ts.fake.screen.VisualPage(), 0);
  }
}

TEST(StartUp, AScreenWithNoModeAtAllEndsInTheBoxAndTheLoopStillStarts) {
  test::TestStation ts;
  ts.fake.screen.RefuseModes({9, 8, 2}, true, true);
  StartUp(ts.st);
  EXPECT_EQ(ts.st.core.ErrorsResumed, 1);
  EXPECT_EQ(ts.st.core.FileName, "COMM");
}

class StartUpOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    Hooks& h = ts.st.hooks;
    h.LoadDefaults = Record("LoadDefaults");
    h.LoadConfig = [this](Station& s) {
      calls.push_back("LoadConfig");
      // The hook reports a missing file only through LastError. StartUp must answer with
      // FirstRunSetup and leave the error at 0.
      if (missing_config) s.core.LastError = 53;
      s.map.MapCenterLat = centre;
      s.map.MapRange = 32;
    };
    h.FirstRunSetup = Record("FirstRunSetup");
    h.LoadMapList = Record("LoadMapList");
    // The file name is noted at the moment of the call, because it reads "COMM" by the end of
    // StartUp.
    h.LoadBackup = [this](Station& s) { calls.push_back("LoadBackup:" + s.core.FileName); };
    h.OpenPorts = Record("OpenPorts");
    h.DrawMap = Record("DrawMap");
  }
  std::function<void(Station&)> Record(const std::string& name) {
    // name is captured by value, since the hook runs long after this call has returned.
    return [this, name](Station&) { calls.push_back(name); };
  }
  test::TestStation ts;
  std::vector<std::string> calls;
  bool missing_config = false;
  double centre = 38.9;
};

TEST_F(StartUpOrder, StepsRunInOrderAndLoadTheBackupWhenThereIsAHome) {
  ts.st.settings.TncPresent = -1;
  ts.fake.com[1].Open({});
  // Old input waiting on the port must be gone after the start. OpenPorts only records its name
  // here, so it is not what empties the port.
  ts.fake.com[1].Feed("cmd:old junk");
  StartUp(ts.st);
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadDefaults", "LoadConfig", "LoadMapList", "LoadBackup:BACKUP.BK",
                                             "OpenPorts", "DrawMap"}));
  EXPECT_EQ(ts.fake.com[1].BytesWaiting(), 0);
  EXPECT_EQ(ts.st.map.BorderRange, 32);
  EXPECT_TRUE(ts.st.core.MapPageStale);
  EXPECT_EQ(ts.st.core.FileName, "COMM");
  EXPECT_EQ(ts.st.core.LastKeyTime, ts.fake.clock.Now());
}

TEST_F(StartUpOrder, MissingConfigurationRunsTheFirstTimeSetUpAndNoHomeSkipsTheBackup) {
  missing_config = true;
  // A centre latitude of 0 counts as having no home position, and LoadBackup is then missing from
  // the list.
  centre = 0;
  ts.st.settings.NoMapAtStart = -1;
  ts.st.settings.WxStationKind = 2;
  StartUp(ts.st);
  EXPECT_EQ(calls, (std::vector<std::string>{"LoadDefaults", "LoadConfig", "FirstRunSetup", "LoadMapList", "OpenPorts"}));
  EXPECT_EQ(ts.st.core.LastError, 0);
  EXPECT_TRUE(ts.st.core.NoHomePosition);
  EXPECT_EQ(Mid(ts.st.table.StationLine[0], 38, 10), "No WX data");
}

TEST_F(StartUpOrder, TheTableTakesTheSizeAskedOnTheCommandLineOverTheConfiguredOne) {
  struct Case {
    int requested, configured, rows;
  };
  // A requested size wins if it is not 0, then a configured one, and with neither the table has
  // 306 rows.
  for (const Case c : {Case{0, 0, 306}, Case{0, 1000, 1000}, Case{20000, 1000, 20000}}) {
    test::TestStation fresh;
    fresh.st.hooks.LoadConfig = [&](Station& s) {
      s.table.ConfiguredCapacity = c.configured;
      // The own row is written before the table takes its final size, so the resize has to carry
      // slot 0 over.
      s.table.StationLine[0] = Fit("OWN       @010000z3858.80N/07629.00W-", 80);
    };
    fresh.st.table.RequestedCapacity = c.requested;
    StartUp(fresh.st);
    const StationTable& t = fresh.st.table;
    EXPECT_EQ(t.StationCapacity, c.rows);
    EXPECT_EQ(t.StationLine.size(), static_cast<size_t>(c.rows) + 2);
    EXPECT_EQ(t.StationCounters.size(), static_cast<size_t>(c.rows) + 3);
    EXPECT_EQ(Left(t.StationLine[0], 3), "OWN");  // the own row read from the file stays
  }
}

}  // namespace
}  // namespace tavro
