/*
 * Runs the commands that act on the list row under the cursor, then the position entry and the row
 * refresh. The row tests open a page, step the cursor down to an entry and press Enter, after
 * which the typed letters answer the row menu. Results are checked in the station or status table
 * and on the redrawn page, where slot n of page 1 stands on row 6 + n. Slot 0 is the own station,
 * so the first other station is entry 1.
 */
#include "ui/row_commands.h"

#include "console/queued_rows.h"
#include "map/map_state.h"
#include "ui/dispatch.h"
#include "ui/list_pages.h"
#include "ui/ui_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

class RowCommandTest : public UiTest {
 protected:
  // Opens the position page and puts the cursor on entry (page 1).
  void CursorOn(int entry) {
    keys.Type("P");
    DispatchKey(st);
    // Takes entry + 1 presses, because the cursor starts above the list and the first Down reaches
    // entry 0.
    for (int i = 0; i <= entry; ++i) {
      keys.Press(ExtendedKey(80));
      DispatchKey(st);
    }
  }
  void Answer(const std::string& answer) {
    // The Enter opens the row menu, which reads the rest within the same DispatchKey. A longer
    // answer such as PY also covers the confirmation.
    keys.Type("\r" + answer);
    DispatchKey(st);
  }
  // Column 10 holds the one-letter flag; column 11 next to it holds the object mark.
  char Flag(int slot) const { return CharAt(st.table.StationLine[static_cast<size_t>(slot)], 10); }
};

TEST_F(RowCommandTest, TrackToggledTwiceLeavesTheFlagBlank) {
  AddStations(3);
  CursorOn(2);
  Answer("T");
  EXPECT_EQ(Flag(2), 'T');
  EXPECT_EQ(CharAt(Row(8), 10), 'T');  // redrawn in place
  Answer("T");
  EXPECT_EQ(Flag(2), ' ');
}

TEST_F(RowCommandTest, FlagAnswersReplaceOneAnotherAndStopTheAlarm) {
  AddStations(2);
  // The alarm is set on the station that gets flagged, and giving it a flag must clear the alarm
  // to -1.
  st.core.AlarmSlot = 1;
  CursorOn(1);
  Answer("R");
  EXPECT_EQ(Flag(1), 'R');
  Answer("W");
  EXPECT_EQ(Flag(1), 'W');
  EXPECT_EQ(st.core.AlarmSlot, -1);
}

TEST_F(RowCommandTest, PurgeOnTheFifthRowRemovesRowsOneToFive) {
  AddStations(8);
  CursorOn(5);
  // Rows 1 to 5 go and the own row 0 stays, so 8 - 5 = 3 stations remain and CALL6 moves into slot
  // 1.
  Answer("PY");
  EXPECT_EQ(st.table.StationCount, 3);
  EXPECT_EQ(Left(st.table.StationLine[1], 5), "CALL6");
  EXPECT_EQ(Left(Row(7), 5), "CALL6");
}

TEST_F(RowCommandTest, PurgeNeedsYes) {
  AddStations(4);
  CursorOn(3);
  Answer("PN");
  EXPECT_EQ(st.table.StationCount, 4);
}

TEST_F(RowCommandTest, DeleteRemovesTheRowAndMovesTheCursorUp) {
  AddStations(4);
  CursorOn(2);
  Answer("D");
  EXPECT_EQ(st.table.StationCount, 3);
  EXPECT_EQ(Left(st.table.StationLine[2], 5), "CALL3");
  EXPECT_EQ(Left(Row(8), 5), "CALL3");
  // CALL3 has moved into slot 2, so the cursor steps back to 1 and a repeated command cannot hit
  // it unseen.
  EXPECT_EQ(RowAtCursor(st, st.ui.StationPageStart), 1);
  // The next row keeps its own flag.
  EXPECT_EQ(Flag(2), ' ');
}

TEST_F(RowCommandTest, OwnRowCannotBeDeleted) {
  AddStations(2);
  CursorOn(0);
  Answer("D");
  EXPECT_EQ(st.table.StationCount, 2);
}

TEST_F(RowCommandTest, UplinkTogglesTheObjectMark) {
  AddStations(2);
  CursorOn(1);
  Answer("U");
  EXPECT_EQ(CharAt(st.table.StationLine[1], 11), '+');
  Answer("U");
  EXPECT_EQ(CharAt(st.table.StationLine[1], 11), '*');
}

TEST_F(RowCommandTest, EnterAboveTheListDoesNothing) {
  AddStations(2);
  keys.Type("P\rT");
  // Three commands for three keys: Enter finds no row and opens no menu, so the T is left over for
  // the third call.
  DispatchKey(st);
  DispatchKey(st);
  DispatchKey(st);
  EXPECT_EQ(Flag(1), ' ');
  EXPECT_EQ(Flag(0), ' ');
  EXPECT_EQ(st.core.DisplayMode, "TRAF");  // the T was a plain key
}

TEST_F(RowCommandTest, StatusPageDeleteRemovesTheStatusRow) {
  st.table.StatusLines[1] = Fit("CALL1     231201 >Hello", 80);
  st.table.StatusLines[2] = Fit("CALL2     231202 >There", 80);
  st.table.StatusCount = 2;
  keys.Type("LS");
  DispatchKey(st);
  // The first Down reaches status row 0, the second reaches CALL1 in row 1.
  for (int i = 0; i < 2; ++i) {
    keys.Press(ExtendedKey(80));
    DispatchKey(st);
  }
  keys.Type("\rD");
  DispatchKey(st);
  EXPECT_EQ(st.table.StatusCount, 1);
  EXPECT_EQ(Left(Row(7), 5), "CALL2");
}

TEST_F(UiTest, EnterPositionBlanksUnshownDigitsAndChecksTheFormat) {
  std::string pos = "3859.12N/07629.34W";
  // At range 64 the hundredths of a minute are blanked even when the default is accepted; at range
  // 1 they are kept.
  st.map.MapRange = 64;
  keys.Type("\r\r");
  ASSERT_TRUE(EnterPosition(st, pos));
  EXPECT_EQ(pos, "3859.  N/07629.  W");
  // A bad longitude is asked again; the second answer is taken.
  pos = "3859.12N/07629.34W";
  st.map.MapRange = 1;
  // The first Enter keeps the latitude and 3859.12X fails as a longitude. Both are asked again:
  // another Enter, then the valid longitude.
  keys.Type("\r3859.12X\r\r07629.34E\r");
  ASSERT_TRUE(EnterPosition(st, pos));
  EXPECT_EQ(pos, "3859.12N/07629.34E");
}

TEST_F(UiTest, EnterPositionGivesUpWhenNothingIsTyped) {
  // The X makes the default itself invalid, so accepting it unchanged cannot pass the check.
  std::string pos = "3859.12N/07629.34X";
  st.map.MapRange = 1;
  EXPECT_FALSE(EnterPosition(st, pos));
  EXPECT_EQ(pos, "3859.12N/07629.34X");
}

TEST_F(UiTest, RefreshListRowOnThePageOrAsANotice) {
  AddStations(3);
  st.core.DisplayMode = "POS";
  st.ui.StationPageStart = 0;
  st.core.CurrentSlot = 2;
  // The refresh just queues the text; PaintQueuedRows puts it on the screen. Slot 2 on a page
  // starting at 0 belongs on row 8. Away from the page the same call gives a labelled notice on
  // row 42.
  RefreshListRow(st, "CALL2 NEW TEXT", " Pos");
  EXPECT_EQ(RTrim(Row(8)), "");  // drawn with the frame
  PaintQueuedRows(st);
  EXPECT_EQ(RTrim(Row(8)), "CALL2 NEW TEXT");
  st.core.DisplayMode = " MP";
  RefreshListRow(st, "CALL2 NEW TEXT", " Pos");
  PaintQueuedRows(st);
  EXPECT_EQ(RTrim(Row(42)), " Pos:CALL2 NEW TEXT");
  // While dozing the refresh queues nothing, so the earlier notice is still there.
  st.core.Dozing = -1;
  RefreshListRow(st, "OTHER", " Bcn");
  PaintQueuedRows(st);
  EXPECT_EQ(RTrim(Row(42)), " Pos:CALL2 NEW TEXT");
}

}  // namespace
}  // namespace tavro::test
