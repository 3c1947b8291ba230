/*
 * Checks the station table with the status, traffic and monitor rows kept beside it: finding,
 * adding, killing, sorting, clearing and resizing. Slot 0 holds the own station and heard ones
 * start at slot 1. Searches leave their result in CurrentSlot or StatusSlot, with -1 for no match.
 * A full table gives up slot 1 to make room, so rows stand in order of arrival until they are
 * sorted. Kills and sorts must also correct slot numbers that are held outside the table.
 */
#include "core/station_table.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"
#include "ui/row_commands.h"

namespace tavro {
namespace {

class StationTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The notice of a full table is read from row 40, so the screen needs its 43 rows.
    fake().screen.SetMode(9);
    fake().screen.SetTextRows(43);
    // AddStation copies this stamp into columns 12 to 18 of a new row, so the tests can compare
    // whole lines.
    st().core.UtcStamp = "231200z";
    st().table.StationLine[0] = Fit("N0CALL    @231200z3858.80N/07629.00W-PHG5230", 80);
  }
  Station& st() { return ts.st; }
  test::FakePlatform& fake() { return ts.fake; }
  // Fills slots 1..n with calls "S1".."Sn".
  void Fill(int n) {
    for (int i = 1; i <= n; ++i) AddStation(st(), "S" + std::to_string(i));
    // Cues sounded while filling are dropped, so Cw() gives just those of the calls under test.
    // Past 305 stations the oldest would fall out, and call numbers would no longer equal slots.
    fake().speaker.cue_list.clear();
  }
  std::string Call(int slot) { return RTrim(Left(st().table.StationLine[static_cast<size_t>(slot)], 9)); }

  std::vector<std::string> Cw() const { return ts.fake.speaker.MorseSent(); }
  test::TestStation ts;
};

TEST_F(StationTableTest, FindMatchesTheWholeKeyIncludingTheOwnSlot) {
  Fill(3);
  FindStation(st(), "N0CALL");
  EXPECT_EQ(st().core.CurrentSlot, 0);
  FindStation(st(), "S2");
  EXPECT_EQ(st().core.CurrentSlot, 2);
  FindStation(st(), "S");  // a prefix is not a match
  EXPECT_EQ(st().core.CurrentSlot, -1);
  FindStation(st(), "S4");  // beyond StationCount
  EXPECT_EQ(st().core.CurrentSlot, -1);
}

TEST_F(StationTableTest, AddWritesTheNewRowAndSoundsTheCue) {
  st().table.NewStationFlag = 0;
  AddStation(st(), "W1AW-9");
  const StationTable& t = st().table;
  EXPECT_EQ(st().core.CurrentSlot, 1);
  EXPECT_EQ(t.StationCount, 1);
  EXPECT_EQ(t.NewStationFlag, -1);
  // A new row has a zero position and ends in column 37; the rest is blank until something is
  // decoded into it.
  EXPECT_EQ(t.StationLine[1], Fit("W1AW-9    @231200z0000.00N/00000.00W/", 80));
  EXPECT_EQ(t.StationPath[1], Space(50));
  EXPECT_EQ(t.StationCounters[1], Space(23));
  // The value starts at 8, the same one that a killed own object is set back to.
  EXPECT_EQ(t.StationTxDecay[1], 8);
  EXPECT_EQ(Cw(), std::vector<std::string>{"N"});
}

TEST_F(StationTableTest, FullTableDropsRowOneOnceAndShowsTheNoticeOnce) {
  // A table of the default size holds 305 stations, so the next add is the first to overwrite.
  Fill(305);
  st().core.PathLengthLimit = 30;
  // Slot 2 is marked, so that its value turning up in slot 1 proves the column moved along with
  // the line.
  st().table.StationTxDecay[2] = 3;
  AddStation(st(), "NEW1");
  const StationTable& t = st().table;
  EXPECT_EQ(t.StationCount, 305);
  EXPECT_EQ(st().core.CurrentSlot, 305);
  EXPECT_EQ(Call(1), "S2");
  EXPECT_EQ(t.StationTxDecay[1], 3);  // the parallel arrays moved with the row
  EXPECT_EQ(Call(304), "S305");
  EXPECT_EQ(Mid(t.StationLine[305], 1, 37), "NEW1      @231200z0000.00N/00000.00W/");
  // Each add to a full table multiplies the limit by 0.97; here 30 becomes 29.1.
  EXPECT_DOUBLE_EQ(st().core.PathLengthLimit, 30 * 0.97);
  EXPECT_TRUE(Cw().empty());                   // no new-station cue when full
  const std::string notice = "Arrays full.  Beginning to overwrite old stns.  Use TAVROmax.EXE for more room.";
  EXPECT_EQ(fake().screen.TextAt(40, 2, static_cast<int>(notice.size())), notice);
  EXPECT_TRUE(t.ArraysFullShown);

  // With the screen cleared, a second notice would show on row 40. ArraysFullShown is already set
  // and must hold it back.
  fake().screen.Cls();
  AddStation(st(), "NEW2");
  EXPECT_EQ(t.StationCount, 305);
  EXPECT_EQ(Call(305), "NEW2");
  EXPECT_EQ(Call(304), "NEW1");
  EXPECT_EQ(RTrim(fake().screen.TextRow(40)), "");
}

TEST_F(StationTableTest, PathLimitShrinksByThreePercentWithoutRounding) {
  Fill(305);
  st().core.PathLengthLimit = 39;
  for (int i = 0; i < 4; ++i) AddStation(st(), "NEW" + std::to_string(i));
  // Cutting to a whole number at each step would give 37, 35, 33 and 32, so the limit must keep
  // its fraction between adds.
  EXPECT_NEAR(st().core.PathLengthLimit, 39 * 0.97 * 0.97 * 0.97 * 0.97, 1e-9);  // 34.52, not 32
}

TEST_F(StationTableTest, ALargeTableFillsBeforeItDropsAndResizingKeepsTheRows) {
  Fill(10);
  st().table.StationTxDecay[3] = 2;
  ResizeStations(st(), 20000);
  // This reference is read again after the second resize, so resizing has to work on the same
  // table object.
  StationTable& t = st().table;
  EXPECT_EQ(t.StationCount, 10);
  EXPECT_EQ(Call(0), "N0CALL");
  EXPECT_EQ(Call(10), "S10");
  EXPECT_EQ(t.StationTxDecay[3], 2);
  // A capacity of 20000 holds 19999 stations, one less than the capacity, as 306 holds 305.
  // Filling exactly to that point must not yet count as full.
  for (int i = 11; i <= 19999; ++i) AddStation(st(), "S" + std::to_string(i));
  EXPECT_EQ(t.StationCount, 19999);
  EXPECT_FALSE(t.ArraysFullShown);
  AddStation(st(), "LAST");
  EXPECT_EQ(t.StationCount, 19999);
  EXPECT_EQ(Call(1), "S2");
  EXPECT_EQ(Call(19999), "LAST");
  FindStation(st(), "S12345");
  // Dropping S1 moved the others down by one, so S12345 stands in slot 12344.
  EXPECT_EQ(st().core.CurrentSlot, 12344);
  // Shrinking keeps the first entries that fit.
  ResizeStations(st(), 400);
  // 400 rows hold 399 stations. Slot 1 is S2 by now, so slot 399 is S400, and S401 is the first to
  // be cut off and must no longer be found.
  EXPECT_EQ(t.StationCount, 399);
  EXPECT_EQ(Call(399), "S400");
  FindStation(st(), "S401");
  EXPECT_EQ(st().core.CurrentSlot, -1);
}

TEST_F(StationTableTest, PathLimitShrinksOnlyInsideItsBand) {
  // 22, 41 and 45 lie outside the band and stay as they are, while 30 and 39 shrink in the tests
  // above.
  for (int limit : {22, 41, 45}) {
    test::TestStation fresh;
    // Setting the count alone makes the table full for the next add, without 305 adds before it.
    fresh.st.table.StationCount = 305;
    fresh.st.core.PathLengthLimit = limit;
    AddStation(fresh.st, "X");
    EXPECT_EQ(fresh.st.core.PathLengthLimit, limit) << limit;
  }
}

TEST_F(StationTableTest, KillOldestNeverAsksEvenForAnOwnObject) {
  Fill(3);
  // A "+" in column 11, in place of the "@", marks the row as an own object, the kind KillAsked
  // puts its question for.
  SetChar(st().table.StationLine[1], 11, '+');
  test::ScriptedAnswers answers;
  answers.answers = {"Y"};
  answers.Install(st());
  // 999 stands for the oldest station and takes out slot 1. The "Y" held ready would keep the row
  // if a question were put, so the lower count also shows that none was.
  KillStation(st(), 999);
  EXPECT_TRUE(answers.asked.empty());
  EXPECT_EQ(st().table.StationCount, 2);
  EXPECT_EQ(Call(1), "S2");
}

TEST_F(StationTableTest, KillingAnOwnObjectAsksAndYesKeepsItAsKilled) {
  Fill(3);
  SetChar(st().table.StationLine[2], 11, '+');
  st().table.StationTxDecay[2] = 5;
  st().core.Now = 4321;
  test::ScriptedAnswers answers;
  answers.answers = {"y"};
  answers.Install(st());
  // A yes, in lower case too, does not delete the row. Its mark turns from "+" to "_", the decay
  // goes from 5 back to 8 and the transmit time becomes Now.
  KillAsked(st(), 2);
  ASSERT_EQ(answers.asked, std::vector<std::string>{"KILL from everyone elses screen too (Y/N) [N]"});
  EXPECT_EQ(st().table.StationCount, 3);
  EXPECT_EQ(CharAt(st().table.StationLine[2], 11), '_');
  EXPECT_EQ(st().table.StationTxDecay[2], 8);
  EXPECT_FLOAT_EQ(st().table.StationTxTime[2], 4321);

  answers.answers = {""};  // the default "N" deletes it
  // The first kill changed the mark to "_", so "+" has to be put back before the question can come
  // up again.
  SetChar(st().table.StationLine[2], 11, '+');
  KillAsked(st(), 2);
  EXPECT_EQ(st().table.StationCount, 2);
  EXPECT_EQ(Call(2), "S3");
}

// Every column of the rows after the killed one moves up with it; the old
// last row stays where it was too, and the rows past it are left alone.
TEST_F(StationTableTest, KillMovesWholeRowsUpAndLeavesTheRowPastTheEnd) {
  // Slot 2 has rows after it that must move; slot 4 is the last, where nothing moves and only the
  // count falls.
  for (int kill : {2, 4}) {
    test::TestStation fresh;
    Station& s = fresh.st;
    StationTable& t = s.table;
    for (int i = 1; i <= 4; ++i) {
      AddStation(s, "S" + std::to_string(i));
      // Each column carries the number of its row, so one that failed to move with the others
      // shows up by a wrong number.
      SetMid(t.StationPath[static_cast<size_t>(i)], 1, "P" + std::to_string(i));
      SetMid(t.StationCounters[static_cast<size_t>(i)], 1, "C" + std::to_string(i));
      t.StationTxTime[static_cast<size_t>(i)] = static_cast<float>(i);
      t.StationTxDecay[static_cast<size_t>(i)] = static_cast<int16_t>(10 + i);
    }
    // Slot 5 is past the count of 4. A move that went one row too far would pull this text into
    // slot 4.
    t.StationLine[5] = Fit("PAST", 80);
    t.StationPath[5] = Fit("PASTPATH", 50);
    KillStation(s, kill);
    SCOPED_TRACE(kill);
    ASSERT_EQ(t.StationCount, 3);
    const std::vector<int> left = kill == 2 ? std::vector<int>{1, 3, 4} : std::vector<int>{1, 2, 3};
    for (size_t slot = 1; slot <= 3; ++slot) {
      const std::string n = std::to_string(left[slot - 1]);
      EXPECT_EQ(RTrim(Left(t.StationLine[slot], 9)), "S" + n);
      EXPECT_EQ(RTrim(t.StationPath[slot]), "P" + n);
      EXPECT_EQ(RTrim(t.StationCounters[slot]), "C" + n);
      EXPECT_FLOAT_EQ(t.StationTxTime[slot], static_cast<float>(left[slot - 1]));
      EXPECT_EQ(t.StationTxDecay[slot], 10 + left[slot - 1]);
    }
    // Slot 4 is past the count now but keeps its text in both cases; a kill does not blank it.
    EXPECT_EQ(RTrim(Left(t.StationLine[4], 9)), "S4");
    EXPECT_EQ(RTrim(t.StationPath[4]), "P4");
    EXPECT_EQ(RTrim(t.StationLine[5]), "PAST");
    EXPECT_EQ(RTrim(t.StationPath[5]), "PASTPATH");
  }
}

TEST_F(StationTableTest, KillAdjustsTheIndicesIntoTheTable) {
  struct Case {
    int kill;
    int wx, deferred, link_a, link_b;
    int want_wx, want_deferred, want_link_a, want_link_b;
  };
  // An index above the killed slot drops by one. One equal to it keeps its number, which now means
  // the row that moved in, except WxBrowseSlot, which becomes -1. In the third case, killing slot
  // 1 turns 5, 2, 1, 3 into 4, 1, 1, 2. An index of -1 must not be counted down.
  const Case cases[] = {
      {2, 4, 4, 4, 1, 3, 3, 3, 1},     // rows above move down
      {2, 2, 2, 2, 2, -1, 2, 2, 2},    // the deleted row itself
      {1, 5, 2, 1, 3, 4, 1, 1, 2},
      {3, -1, -1, -1, -1, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    test::TestStation fresh;
    Station& s = fresh.st;
    for (int i = 1; i <= 5; ++i) AddStation(s, "S" + std::to_string(i));
    s.core.WxBrowseSlot = c.wx;
    s.core.DeferredSlot = c.deferred;
    s.core.LinkSlotA = c.link_a;
    s.core.LinkSlotB = c.link_b;
    // HookedSlot ends at -1 whichever row is killed, even where slot 1 itself stays in place.
    s.core.HookedSlot = 1;
    KillStation(s, c.kill);
    EXPECT_EQ(s.core.WxBrowseSlot, c.want_wx) << c.kill << "/" << c.wx;
    EXPECT_EQ(s.core.DeferredSlot, c.want_deferred) << c.kill << "/" << c.deferred;
    EXPECT_EQ(s.core.LinkSlotA, c.want_link_a);
    EXPECT_EQ(s.core.LinkSlotB, c.want_link_b);
    EXPECT_EQ(s.core.HookedSlot, -1);
  }
}

TEST_F(StationTableTest, KillOutsideTheTableChangesNothing) {
  Fill(2);
  // Slot 0 is the own row and must survive, 3 is one past the count, and -1 is what a failed
  // search gives.
  for (int slot : {0, 3, -1}) KillStation(st(), slot);
  EXPECT_EQ(st().table.StationCount, 2);
  EXPECT_EQ(Call(0), "N0CALL");
}

TEST_F(StationTableTest, TimeSortIsByTextSoDayOneComesBeforeDayThirtyOne) {
  const char* rows[] = {"LATE      @311200z", "EARLY     @011200z", "MID       @151200z"};
  for (const char* r : rows) {
    AddStation(st(), Left(r, 9));
    // AddStation has just put the row at StationCount; the full text, with its own stamp, then
    // takes its place.
    st().table.StationLine[static_cast<size_t>(st().table.StationCount)] = Fit(r, 80);
  }
  // The index and the decay both belong to LATE, so both must follow it from slot 1 to slot 3.
  st().core.WxBrowseSlot = 1;  // LATE
  st().table.StationTxDecay[1] = 7;
  SortStations(st(), false);
  EXPECT_EQ(Call(1), "EARLY");
  EXPECT_EQ(Call(2), "MID");
  EXPECT_EQ(Call(3), "LATE");
  EXPECT_EQ(st().core.WxBrowseSlot, 3);
  EXPECT_EQ(st().table.StationTxDecay[3], 7);
}

TEST_F(StationTableTest, HeightSortPutsTallestFirstAndSortsStatusByTime) {
  const char* rows[] = {"LOW", "HIGH", "NONE"};
  const char* phg[] = {"PHG5130", "PHG5830", ""};
  for (int i = 0; i < 3; ++i) {
    AddStation(st(), rows[i]);
    // A new row ends in column 37, so the code goes right behind it. The two codes differ in the
    // second digit, 8 against 1, which is the height; the empty one leaves NONE without a height,
    // and it sorts last.
    SetMid(st().table.StationLine[static_cast<size_t>(i + 1)], 38, phg[i]);
  }
  st().table.StatusCount = 2;
  st().table.StatusLines[1] = Fit("B         231500 >", 80);
  st().table.StatusLines[2] = Fit("A         230900 >", 80);
  SortStations(st(), true);
  EXPECT_EQ(Call(1), "HIGH");
  EXPECT_EQ(Call(2), "LOW");
  EXPECT_EQ(Call(3), "NONE");
  // A's stamp 230900 comes before B's 231500, so the status rows end up oldest first even though
  // the stations were sorted by height.
  EXPECT_EQ(Left(st().table.StatusLines[1], 1), "A");
}

TEST_F(StationTableTest, ClearTablesKeepsTheOwnRows) {
  Fill(4);
  st().table.StatusLines[0] = Fit("N0CALL    231200 >231200zown status", 80);
  AddStatus(st(), "S1");
  AddMonitorLine(st(), "S1        231200 :hello");
  st().table.TrafficLines[3] = Fit("traffic", 80);
  st().table.TrafficIndex = 3;
  st().table.StationTxDecay[2] = 4;
  ClearTables(st());
  const StationTable& t = st().table;
  EXPECT_EQ(t.StationCount, 0);
  EXPECT_EQ(t.StatusCount, 0);
  EXPECT_EQ(t.MonitorCount, 0);
  EXPECT_EQ(t.StationLine[1], Space(80));
  EXPECT_EQ(t.StatusLines[1], Space(80));
  EXPECT_EQ(st().table.TrafficLines[3], Space(80));
  EXPECT_EQ(st().table.TrafficIndex, 0);
  EXPECT_EQ(st().core.LastKey, "L");
  EXPECT_EQ(Call(0), "N0CALL");
  EXPECT_EQ(Left(t.StatusLines[0], 6), "N0CALL");
  // The decay column is not cleared with the text columns. The old value does no lasting work, as
  // AddStation sets it afresh for a new row.
  EXPECT_EQ(t.StationTxDecay[2], 4);
}

TEST_F(StationTableTest, DeletingAStatusRowClosesTheGapAndBlanksTheOldLastRow) {
  for (const char* call : {"A", "B", "C", "D"}) AddStatus(st(), call);
  // Row 5 lies past the count and must neither move into the gap nor be blanked.
  st().table.StatusLines[5] = Fit("PAST", 80);
  DeleteStatusRow(st(), 2);
  const StationTable& t = st().table;
  EXPECT_EQ(t.StatusCount, 3);
  EXPECT_EQ(Left(t.StatusLines[1], 1), "A");
  EXPECT_EQ(Left(t.StatusLines[2], 1), "C");
  EXPECT_EQ(Left(t.StatusLines[3], 1), "D");
  EXPECT_EQ(t.StatusLines[4], Space(80));
  EXPECT_EQ(RTrim(t.StatusLines[5]), "PAST");
  // Now the row to delete is the last one, so nothing moves up and it is only blanked.
  DeleteStatusRow(st(), 3);
  EXPECT_EQ(t.StatusCount, 2);
  EXPECT_EQ(Left(t.StatusLines[2], 1), "C");
  EXPECT_EQ(t.StatusLines[3], Space(80));
}

TEST_F(StationTableTest, StatusRowsFindAddAndDropTheOldestWhenFull) {
  st().core.LocalStamp = "231015";
  AddStatus(st(), "K1ABC");
  EXPECT_EQ(st().table.StatusSlot, 1);
  // A status row starts with the call in nine columns, a blank and the local stamp.
  EXPECT_EQ(st().table.StatusLines[1], Fit("K1ABC     231015 ", 80));
  FindStatus(st(), "K1ABC");
  EXPECT_EQ(st().table.StatusSlot, 1);
  FindStatus(st(), "K1AB");
  EXPECT_EQ(st().table.StatusSlot, -1);

  // K1ABC is row 1, so C2 to C176 bring the rows to exactly 176, the most they hold.
  for (int i = 2; i <= 176; ++i) AddStatus(st(), "C" + std::to_string(i));
  EXPECT_EQ(st().table.StatusCount, 176);
  // The page start points at the last row. Dropping one row and adding another leaves the count at
  // 176, so it must stay there.
  st().core.StatusPageStart = 176;
  AddStatus(st(), "LAST");
  EXPECT_EQ(st().table.StatusCount, 176);
  EXPECT_EQ(st().table.StatusSlot, 176);
  EXPECT_EQ(Left(st().table.StatusLines[1], 2), "C2");
  EXPECT_EQ(Left(st().table.StatusLines[176], 4), "LAST");
  EXPECT_EQ(st().core.StatusPageStart, 176);

  // The search finds the rows where they went, and not the dropped ones,
  // with a search before each add as a heard beacon makes it.
  FindStatus(st(), "NEXT");
  EXPECT_EQ(st().table.StatusSlot, -1);
  AddStatus(st(), "NEXT");
  struct Found {
    const char* call;
    int slot;
  };
  // Two full adds have pushed out K1ABC and C2, so Cn now stands in row n - 2: C3 in 1 and C176 in
  // 174.
  for (const Found f : {Found{"K1ABC", -1}, Found{"C2", -1}, Found{"C3", 1}, Found{"C176", 174}, Found{"LAST", 175},
                        Found{"NEXT", 176}}) {
    FindStatus(st(), f.call);
    EXPECT_EQ(st().table.StatusSlot, f.slot) << f.call;
  }
}

TEST_F(StationTableTest, MonitorLinesScrollAndAskForASaveBeforeLosingUnloggedLines) {
  StationTable& t = st().table;
  for (int i = 1; i <= 176; ++i) AddMonitorLine(st(), "L" + std::to_string(i));
  EXPECT_EQ(t.MonitorCount, 176);
  EXPECT_FALSE(t.MonitorSaveRequest);
  // L100 is far from the top, so scrolling out L1 raises no request. The request depends on the
  // last logged line nearing the top, not on the rows being full.
  t.LastLoggedLine = Fit("L100", 80);  // logged long ago: rows 1 and 2 are unlogged
  AddMonitorLine(st(), "L177");
  EXPECT_EQ(t.MonitorCount, 176);
  EXPECT_EQ(RTrim(t.MonitorLines[1]), "L2");
  EXPECT_EQ(RTrim(t.MonitorLines[176]), "L177");
  EXPECT_FALSE(t.MonitorSaveRequest);
  // Row 2 holds L3 at this point. One more line lifts it to row 1, and the save is asked for then,
  // before the lines after it begin to drop out.
  t.LastLoggedLine = t.MonitorLines[2];
  AddMonitorLine(st(), "L178");
  EXPECT_TRUE(t.MonitorSaveRequest);
}

// Scrolling far past one full turn keeps rows 1..176 oldest first and leaves
// the rows outside the scroll-back alone; a new table starts in order again.
TEST_F(StationTableTest, MonitorLinesStayInOrderOverManyScrolls) {
  StationTable& t = st().table;
  t.MonitorLines[177] = Fit("SPARE", 80);
  for (int i = 1; i <= 500; ++i) AddMonitorLine(st(), "L" + std::to_string(i));
  ASSERT_EQ(t.MonitorCount, 176);
  // Of 500 lines the last 176 remain, so row 1 holds L325 and row 176 holds L500.
  for (int row = 1; row <= 176; ++row) ASSERT_EQ(RTrim(t.MonitorLines[static_cast<size_t>(row)]), "L" + std::to_string(324 + row));
  EXPECT_EQ(RTrim(t.MonitorLines[0]), "");
  EXPECT_EQ(RTrim(t.MonitorLines[177]), "SPARE");
  // The 324 scrolls are one full turn of 176 and 148 more, so the rows start partway round. Create
  // must undo that, or FIRST would not land in row 1.
  t.Create();
  AddMonitorLine(st(), "FIRST");
  EXPECT_EQ(RTrim(t.MonitorLines[1]), "FIRST");
  EXPECT_EQ(RTrim(t.MonitorLines[2]), "");
}

TEST_F(StationTableTest, MonitorLinesArePrintedByKindAndCarryMorseCues) {
  struct Case {
    std::string line;
    int mode;
    bool printed;
  };
  // The kind is taken from column 18. Mode 2 prints the message line marked ":", but not the
  // bulletin or the line with ">" in its call field. Mode 8 prints the ">" and "@" lines and
  // leaves out ":".
  const Case cases[] = {
      {"K1ABC     231200 :N0CALL   :hi there   ", 2, true},
      {"K1ABC     231200 :x BLN1 bulletin", 2, false},
      {"K1ABC>B   231200 :x", 2, false},
      {"K1ABC     231200 :N0CALL   :hi", 8, false},
      {"K1ABC     231200 >status", 8, true},
      {"K1ABC     231200 @pos", 8, true},
      {"K1ABC     231200 >status", 2, false},
  };
  for (const Case& c : cases) {
    test::TestStation fresh;
    fresh.st.settings.PrintMode = c.mode;
    AddMonitorLine(fresh.st, c.line);
    EXPECT_EQ(fresh.fake.printer.lines.size(), c.printed ? 1u : 0u) << c.line;
    if (c.printed && c.mode == 2) {
      // The blanks at the end of the line are cut off before it is printed.
      EXPECT_EQ(fresh.fake.printer.lines[0], RTrim(c.line));
    }
  }
  AddMonitorLine(st(), "K1ABC     231200 :text %QRV now");
  AddMonitorLine(st(), "K1ABC     231200 :ends %TEST");
  AddMonitorLine(st(), "K1ABC %NO 231200 :early");
  AddMonitorLine(st(), "K1ABC     231200  %NO blank in column 18");
  AddMonitorLine(st(), "K1ABC     231200 :50%off %HI now");  // a % after a letter is no cue
  // A cue is at most three characters, so "%TEST" sends TES. A "%" ahead of the text or in a line
  // with column 18 blank sends nothing, and in the last line the search goes on past "50%off" to
  // find HI.
  EXPECT_EQ(Cw(), (std::vector<std::string>{"QRV", "TES", "HI"}));
}

}  // namespace
}  // namespace tavro
