#include "station/start_up.h"

#include <gtest/gtest.h>

#include "app/demo.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/map_state.h"
#include "store/config.h"
#include "support/demo_station.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"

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
  const Case cases[] = {
      {{}, false, false, 9, 43, -1, 175, 8},
      {{9}, false, false, 8, 25, -1, 100, 8},  // 43 rows need 350 lines
      {{9, 8}, false, true, 2, 25, 0, 100, 8},
      {{}, true, true, 9, 25, 0, 175, 14},
  };
  for (const Case& c : cases) {
    test::TestStation ts;
    test::CopyDataTree(ts.fake.files);
    ts.fake.files.Write("CFIG860.APZ", DemoConfigText());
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
    EXPECT_EQ(ts.fake.screen.VisualPage(), c.two_pages ? 1 : 0);  // the map is kept on page 1
  }
}

TEST(StartUp, AScreenWithNoModeAtAllEndsInTheBoxAndTheLoopStillStarts) {
  test::TestStation ts;
  test::CopyDataTree(ts.fake.files);
  ts.fake.files.Write("CFIG860.APZ", DemoConfigText());
  ts.fake.screen.RefuseModes({9, 8, 2}, true, true);
  StartUp(ts.st);
  EXPECT_EQ(ts.st.core.ErrorsResumed, 1);
  EXPECT_EQ(ts.st.core.FileName, "COMM");
}

// A station with the installation tree in its working directory.
struct InstalledStation : test::TestStation {
  InstalledStation() { test::CopyDataTree(fake.files); }
  // The demo's configuration with the changes made to it by change.
  template <typename Change>
  void Configure(Change change) {
    test::TestStation source;
    ReadConfigText(source.st, DemoConfigText());
    change(source.st);
    fake.files.Write("CFIG860.APZ", ConfigText(source.st));
  }
  bool Heard(const std::string& call) { return FindStationFrom(st, CallKey(call), 1) > 0; }
};

constexpr const char* kBackup = "p,W2AAA     >231200z3858.00N/07629.00W-a\n";

TEST(StartUpOrder, StepsRunInOrderAndLoadTheBackupWhenThereIsAHome) {
  InstalledStation s;
  s.Configure([](Station& c) {
    c.settings.TncPresent = -1;
    c.settings.WxStationKind = 2;
  });
  s.fake.files.Write("BAKS\\BACKUP.BK", kBackup);
  s.fake.com[1].Open({});
  s.fake.com[1].Feed("cmd:old junk");
  StartUp(s.st);
  EXPECT_EQ(Left(s.st.table.StationLine[0], 6), "Q3DEMO");     // the configuration
  EXPECT_GT(s.st.map.MapCatalogCount, 0);                      // the map list
  EXPECT_TRUE(s.Heard("W2AAA"));                               // the backup
  EXPECT_EQ(s.fake.com[1].BytesWaiting(), 0);                  // the TNC's answers to the set-up went
  EXPECT_EQ(s.st.core.DisplayMode, " MP");                     // the map
  EXPECT_EQ(Mid(s.st.table.StationLine[0], 38, 10), "No WX data");
  EXPECT_EQ(s.st.map.BorderRange, s.st.map.MapRange);
  EXPECT_EQ(s.st.core.FileName, "COMM");
  EXPECT_EQ(s.st.core.LastKeyTime, s.fake.clock.Now());
}

TEST(StartUpOrder, MissingConfigurationRunsTheFirstTimeSetUp) {
  InstalledStation s;
  test::ScriptedAnswers answers;  // every question takes its default
  answers.Install(s.st);
  StartUp(s.st);
  ASSERT_FALSE(answers.asked.empty());
  EXPECT_EQ(answers.asked.front(), "Radio CALLSIGN");
}

TEST(StartUpOrder, NoHomePositionSkipsTheBackup) {
  InstalledStation s;
  s.Configure([](Station& c) { c.map.MapCenterLat = c.map.MapCenterLon = 0; });
  s.fake.files.Write("BAKS\\BACKUP.BK", kBackup);
  StartUp(s.st);
  EXPECT_FALSE(s.Heard("W2AAA"));
  // The view starts at the map list's own centre instead.
  EXPECT_DOUBLE_EQ(s.st.map.MapCenterLat, s.st.map.ListDefaultLat);
  EXPECT_NE(s.st.map.MapCenterLat, 0);
}

TEST(StartUpOrder, TheTableTakesTheSizeAskedOnTheCommandLineOverTheConfiguredOne) {
  struct Case {
    int requested, configured, rows;
  };
  for (const Case c : {Case{0, 0, 306}, Case{0, 1000, 1000}, Case{20000, 1000, 20000}, Case{306, 1000, 306}}) {
    InstalledStation s;
    s.Configure([&](Station& st) {
      if (c.configured) st.table.StationCapacity = c.configured;
    });
    const std::string before = s.fake.files.Read("CFIG860.APZ");
    s.st.table.RequestedCapacity = c.requested;
    StartUp(s.st);
    const StationTable& t = s.st.table;
    EXPECT_EQ(t.StationCapacity, c.rows);
    EXPECT_EQ(t.StationLine.size(), static_cast<size_t>(c.rows) + 2);
    EXPECT_EQ(t.StationCounters.size(), static_cast<size_t>(c.rows) + 3);
    EXPECT_EQ(Left(t.StationLine[0], 6), "Q3DEMO");  // the own row read from the file stays
    // A size given on the command line is kept for the next start; the
    // file is not touched when nothing changed.
    const std::string after = s.fake.files.Read("CFIG860.APZ");
    if (c.requested == 0 || c.requested == c.configured) {
      EXPECT_EQ(after, before);
    }
    test::TestStation next;
    ReadConfigText(next.st, after);
    EXPECT_EQ(next.st.table.ConfiguredCapacity, c.rows);
  }
}

TEST(StartUpOrder, FirstTimeAnswersAreWrittenWhenTheDialogEnds) {
  InstalledStation s;
  test::ScriptedAnswers answers;
  answers.answers = {"k1abc"};  // the call; the rest take their defaults
  answers.Install(s.st);
  StartUp(s.st);
  ASSERT_TRUE(s.fake.files.Exists("CFIG860.APZ"));
  test::TestStation next;
  EXPECT_TRUE(ReadConfigText(next.st, s.fake.files.Read("CFIG860.APZ")).empty());
  EXPECT_EQ(Left(next.st.table.StationLine[0], 9), "K1ABC    ");
}

}  // namespace
}  // namespace tavro
