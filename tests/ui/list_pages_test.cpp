/*
 * Opens each list page by its keys and compares the drawn rows with the tables that were filled
 * beforehand. A typical test fills station, status or traffic rows, types into the fake keyboard
 * and lets DispatchKey run the command, which reads any further answers from the same keyboard.
 * What the page did is then read back from the screen rows and from st.ui and st.core. On the
 * position page, screen row 6 holds the entry the page starts with, so slot n of page 1 is on row
 * 6 + n.
 */
#include "ui/list_pages.h"

#include "ui/dispatch.h"
#include "ui/ui_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

TEST_F(UiTest, PositionPagesPageAndWrap) {
  AddStations(40);
  struct Step {
    int key;  // 0: open the page
    const char* first_call;
    const char* last_call;
    const char* number;
  };
  // A page has 35 rows, 6 to 40, but the next one starts 34 entries later, so CALL34 ends page 1
  // and also begins page 2. Page 2 ends on row 12 because slot 40 is 6 rows below slot 34. Scan
  // code 81 is PgDn and 73 is PgUp, and both wrap around. The steps depend on each other, because
  // each key acts on the page left by the one before.
  const Step steps[] = {
      {0, "", "CALL34", "Pg 1 of 2"},
      {81, "CALL34", "CALL40", "Pg 2 of 2"},
      {81, "", "CALL34", "Pg 1 of 2"},
      {73, "CALL34", "CALL40", "Pg 2 of 2"},
  };
  for (const Step& s : steps) {
    if (s.key == 0) keys.Type("P");
    else keys.Press(ExtendedKey(s.key));
    DispatchKey(st);
    SCOPED_TRACE(s.number);
    EXPECT_EQ(Mid(Row(5), 70, 9), s.number);
    EXPECT_EQ(RTrim(Left(Row(6), 9)), s.first_call);
    int last = std::string(s.last_call) == "CALL40" ? 12 : 40;
    EXPECT_EQ(RTrim(Left(Row(last), 9)), s.last_call);
  }
}

// The start is passed by reference and corrected in place, and the return value is the last slot
// shown. With 40 stations, 50 lies past the end and becomes 0, showing 0 to 34, while -34 lies
// before the beginning and becomes the last page, 34 to 40.
TEST_F(UiTest, ShowPageRangeNormalisesTheStart) {
  int start = 50;
  EXPECT_EQ(ShowPageRange(st, start, 40), 34);
  EXPECT_EQ(start, 0);
  start = -34;
  EXPECT_EQ(ShowPageRange(st, start, 40), 40);
  EXPECT_EQ(start, 34);
  start = 0;
  // Clears row 5 first, so that blanks there show that the one-page call wrote no number.
  st.platform.screen->Cls();
  ShowPageRange(st, start, 20);
  EXPECT_EQ(Mid(Row(5), 70, 9), std::string(9, ' '));  // one page: no number
}

// RowAtCursor returns -2 when the cursor is on no entry, whether above or below the list. The
// optional pointer receives the screen row, here 6 + 2 = 8 for entry 2.
TEST_F(UiTest, RowCursorStartsAboveTheListAndSelectsWithinIt) {
  AddStations(5);
  keys.Type("P");
  DispatchKey(st);
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart), -2);
  keys.Press(ExtendedKey(80));
  DispatchKey(st);
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart), 0);
  keys.Press(ExtendedKey(80));
  keys.Press(ExtendedKey(80));
  DispatchKey(st);
  DispatchKey(st);
  int row = 0;
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart, &row), 2);
  EXPECT_EQ(row, 8);
  st.ui.RowCursorY = 4.5 * st.core.RowHeight + 40 * st.core.RowHeight;  // below the list
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart), -2);
}

TEST_F(UiTest, DownPastTheLastRowScrollsToTheNextPage) {
  AddStations(40);
  keys.Type("P");
  DispatchKey(st);
  // The first Down lands on entry 0 and the 35th on entry 34, the last row of page 1. The 36th
  // turns the page, and the cursor stays on entry 34, which now heads page 2.
  for (int i = 0; i < 36; ++i) {
    keys.Press(ExtendedKey(80));
    DispatchKey(st);
  }
  EXPECT_EQ(st.ui.StationPageStart, 34);
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart), 34);
}

TEST_F(UiTest, HeardPageCounterFields) {
  AddStations(2);
  // A counter is one character per hour, stored as the count plus 32, so a blank means zero. It
  // prints three columns wide: 3 gives " 3 ", 12 gives "12 " and zero gives " . ".
  st.table.StationCounters[1] = std::string(1, static_cast<char>(32 + 3)) + std::string(22, ' ');
  st.table.StationCounters[2] = std::string(1, static_cast<char>(32 + 12)) + std::string(1, 32 + 5) + std::string(21, ' ');
  EXPECT_EQ(HourCounts(st, 1, 23), " 3 " + [] {
    std::string s;
    for (int i = 0; i < 22; ++i) s += " . ";
    return s;
  }());
  EXPECT_EQ(Left(HourCounts(st, 2, 23), 9), "12  5  . ");
  st.core.IdCount = 4;
  keys.Type("H");
  DispatchKey(st);
  EXPECT_EQ(Left(Row(6), 13), "QUERIES    . ");
  EXPECT_EQ(Left(Row(7), 13), "CALL1      3 ");
  EXPECT_EQ(Mid(Row(41), 61, 17), "ID's this Hour: 4");
  EXPECT_EQ(Left(Row(43), 12), " DISPLAYS: B");
}

TEST_F(UiTest, DigiPageRowsAndPathLengthMarker) {
  AddStations(2);
  st.table.StationPath[1] = Fit("*CALL1>APRS,WIDE2-2", 50);
  st.table.StationPath[2] = Fit("hCALL2>APRS,W1GATE*", 50);
  st.core.PathLengthLimit = 39;
  keys.Type("D");
  DispatchKey(st);
  EXPECT_EQ(RTrim(Row(7)), "* CALL1     >APRS,WIDE2-2");
  EXPECT_EQ(Left(Row(8), 12), "H CALL2     ");
  // The marker begins at column 19 plus the limit, so 39 puts it at 58.
  EXPECT_EQ(Mid(Row(6), 58, 22), " <= CNTRL-FLTR-LMIT 39");
  // JUST on the digipeater page searches.
  keys.Type("JGATE\r");
  DispatchKey(st);
  // Only the path with GATE in it is left, and it moves up to row 6, where an unfiltered page
  // shows slot 0.
  EXPECT_EQ(Left(Row(6), 7), "H CALL2");
  EXPECT_EQ(Left(Row(7), 7), "       ");
}

TEST_F(UiTest, PathLengthMarkerForms) {
  struct Case {
    int limit;
    const char* text;
  };
  // The marker gets shorter as it moves right, to stay within 80 columns. At limit 45 it starts at
  // column 64, where the 22-character form would run to 85. At 55 it starts at 74, where even the
  // 8-character form would end at 81.
  const Case cases[] = {{45, " <CFL 45"}, {55, " 55"}};
  for (const Case& c : cases) {
    st.core.PathLengthLimit = c.limit;
    ShowDigiPage(st, "");
    EXPECT_EQ(Mid(Row(6), 19 + c.limit, static_cast<int>(std::string(c.text).size())), c.text);
  }
  // A limit lowered by the full table is a real number: its whole part is
  // shown, at the column of its whole part.
  st.core.PathLengthLimit = 39 * 0.97 * 0.97 * 0.97 * 0.97;
  ShowDigiPage(st, "");
  EXPECT_EQ(Mid(Row(6), 53, 22), " <= CNTRL-FLTR-LMIT 34");
}

TEST_F(UiTest, StatusAndLogPages) {
  st.table.StatusLines[0] = Fit("OWNCALL   231200 >231200zHome", 80);
  st.table.StatusLines[1] = Fit("CALL1     231201 >Hello", 80);
  st.table.StatusCount = 1;
  st.core.UtcStamp = "231700z";
  // One DispatchKey takes both letters, because the menu opened by L reads its own answer.
  keys.Type("LS");
  DispatchKey(st);
  EXPECT_EQ(RTrim(Row(2)), "   STATUS PACKET (RECEIVED is LOCAL time.  z is UTC)");
  EXPECT_EQ(RTrim(Row(4)), "CALL/NAME RECVED @231700zSTATUS TEXT");
  EXPECT_EQ(RTrim(Row(7)), "CALL1     231201 >Hello");
  EXPECT_EQ(RTrim(Row(42)), " Move cursor down and hit ENTER for more options.");

  st.settings.LogEnabled = 0;
  keys.Type("LL");
  DispatchKey(st);
  EXPECT_EQ(Mid(Row(4), 33, 47), "[ LOG is off.  This will NOT be saved to disk ]");
  EXPECT_EQ(t.fake.speaker.tones.size(), 1u);
}

TEST_F(UiTest, SelectedStationsPageWalksTheFilter) {
  AddStations(3);
  // Column 37 of a station line is the symbol character that the filter compares.
  SetChar(st.table.StationLine[1], 37, '_');  // weather stations
  SetChar(st.table.StationLine[3], 37, '_');
  st.core.DisplayMode = "POS";
  keys.Type("JW");
  DispatchKey(st);
  EXPECT_EQ(st.core.DisplayMode, "POS-J");
  EXPECT_EQ(st.ui.JustFilter, "DoW");
  // Matches are listed without gaps: CALL2 is skipped and CALL3 takes the row below CALL1.
  EXPECT_EQ(Left(Row(6), 5), "CALL1");
  EXPECT_EQ(Left(Row(7), 5), "CALL3");
  EXPECT_EQ(Left(Row(8), 5), "     ");
  const std::string title = " JUST SELECTED STATIONS through page 1.  Hit JUST command again for more...";
  EXPECT_EQ(Mid(Row(2), 3, static_cast<int>(title.size())), title);
}

TEST_F(UiTest, TrafficPageInRingOrder) {
  st.table.TrafficIndex = 2;
  st.table.TrafficLines[3] = Fit("OLDEST", 80);
  st.table.TrafficLines[2] = Fit("NEWEST", 80);
  st.table.TrafficLines[5] = std::string(1, '\0') + std::string(79, ' ');
  keys.Type("T");
  DispatchKey(st);
  EXPECT_EQ(RTrim(Row(1)), "OLDEST");
  EXPECT_EQ(RTrim(Row(3)), "5");
  EXPECT_EQ(RTrim(Row(40)), "NEWEST");
}

}  // namespace
}  // namespace tavro::test
