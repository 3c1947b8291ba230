/*
 * Runs saved station lines through ReplayTracks and ReplayTrackFile and judges the result from the
 * outside: pixels drawn, text rows, time passed on the fake clock and prompts asked. The fixture
 * supplies a station with an empty, locked map slot and scripted answers, so a replay runs without
 * a user. Keys typed before a replay are waiting when it starts, which is how speed and quitting
 * are tested.
 */
#include "map/track_replay.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

#include "map/map_state.h"
#include "plot_test_support.h"
#include "support/scripted_answers.h"

namespace tavro {
namespace {

struct TrackReplayTest : ::testing::Test, test::PlotFixture {
  TrackReplayTest() {
    st.map.CallsOn = 0;
    st.map.MapLock = 0;  // redraws keep the empty resident slot: no map files here
    script.Install(st);
  }
  ReplaySource Lines(std::vector<std::string> lines) {
    ReplaySource s;
    s.lines = std::move(lines);
    return s;
  }
  std::string StatusRow() { return RTrim(s.TextRow(st.core.TextRows)); }
  // Replay-coloured pixels on the map, above the text rows at the bottom.
  int ReplayPixels() {
    // Colour 11 is the replay colour; the comparison yields 0 or 1, so adding it counts the
    // matching pixels.
    int n = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 640; ++x) n += s.Point(x, y) == 11;
    return n;
  }
  bool Shown(const std::string& text) {
    for (int r = 1; r <= st.core.TextRows; ++r)
      if (s.TextRow(r).find(text) != std::string::npos) return true;
    return false;
  }
  // Must stay declared before the two references below, which bind to its members.
  test::ScriptedAnswers script;
  std::deque<std::string>& answers = script.answers;
  std::vector<std::string>& asked = script.asked;
};

const char* kA1 = "Q3AAA     @231200z3900.00N/07630.00W>one";
const char* kB1 = "Q3BBB     @231201z3901.00N/07631.00W>two";
const char* kA2 = "Q3AAA     @231202z3902.00N/07632.00W>three";

TEST_F(TrackReplayTest, TrackedCallAloneIsPlottedInReplayColour) {
  const double start = st.platform.clock->Now();
  // Of the three lines only the Q3BBB one matches, so one step of 0.4 seconds is waited.
  ReplayTracks(st, Lines({kA1, kB1, kA2}), "Q3BBB");
  EXPECT_EQ(StatusRow(), kB1);
  EXPECT_GT(ReplayPixels(), 0);
  EXPECT_NEAR(st.platform.clock->Now() - start, 0.4, 1e-6);  // one step waited
  // The row at StationCapacity has to be blank again after a replay.
  EXPECT_EQ(Trim(st.table.StationLine[st.table.StationCapacity]), "");
  EXPECT_EQ(st.settings.DeadReckoning, -1);
}

TEST_F(TrackReplayTest, UnknownCallShowsNothingAndEndsAtTheEnd) {
  ReplayTracks(st, Lines({kA1, kB1}), "Q3ZZZ");
  EXPECT_EQ(ReplayPixels(), 0);
  EXPECT_FALSE(Shown("Q3"));
}

TEST_F(TrackReplayTest, KeysChangeSpeedAndQuit) {
  t.fake.keyboard.Type("F");
  const double start = st.platform.clock->Now();
  ReplayTracks(st, Lines({kA1, kB1, kA2}), "ALL");
  // F shortens the wait to 0.02 seconds a step, and "ALL" plots the three lines: 3 x 0.02 = 0.06.
  EXPECT_NEAR(st.platform.clock->Now() - start, 0.02 * 3, 1e-6);
  EXPECT_EQ(StatusRow(), kA2);
  t.fake.keyboard.Type("Q");
  ReplayTracks(st, Lines({kA1, kB1, kA2}), "");
  // Q takes effect after the first line was shown, so that line stays in the status row.
  EXPECT_EQ(StatusRow(), kA1);
}

TEST_F(TrackReplayTest, BackupFilesReplayTheirStationRows) {
  t.fake.files.MakeDir("BAKS");
  t.fake.files.Write("BAKS\\OLD.BK", std::string("c, 39 , 76.5 , 16 \nl,x\np,") + kA1 + "\np," + kB1 + "\nd,WIDE\np," + kA2 + "\n");
  answers = {"OLD.BK", ""};
  std::vector<std::string> shown;  // the status row while each step waits
  t.fake.host.on_wait = [&] { shown.push_back(StatusRow()); };
  ReplayTrackFile(st);
  // Unhooked so that the waits of the next replay are not added to the list.
  t.fake.host.on_wait = nullptr;
  EXPECT_EQ(asked.at(0), "Enter Track File above, or filename.BK from BAKS directory");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), kB1);  // the first line that is no station row ends it
  EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(kA2)), 0);
  answers = {"MISSING", ""};
  ReplayTrackFile(st);
  EXPECT_TRUE(Shown("FILE ERROR!"));
}

TEST(TrackFilePathTest, BackupsInBaksTracksInHsts) {
  struct Case {
    const char* name;
    const char* path;
    bool backup;
  } cases[] = {{"TK231415", "HSTS\\TK231415.HST", false}, {"OLD.BK", "BAKS\\OLD.BK", true},
               {"MYBK", "BAKS\\MYBK.BK", true}, {"TRK.HST", "HSTS\\TRK.HST", false}};
  for (const Case& c : cases) {
    std::string n = c.name;
    // The name is rewritten in place. "MYBK" shows that a trailing BK marks a backup even without
    // the dot, and that the extension is then added.
    EXPECT_EQ(TrackFilePath(n), c.backup) << c.name;
    EXPECT_EQ(n, c.path);
  }
}

}  // namespace
}  // namespace tavro
