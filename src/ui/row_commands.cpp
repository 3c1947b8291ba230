/*
 * Runs the commands given on a row of the position and status lists, holds the shared latitude and
 * longitude dialog, and repaints a list row when new data arrives. A list command turns the
 * cursor's place into a table entry, hooks it, asks for an action and then redraws only what is
 * still valid. Deleting and purging change which station a slot number means, so rows are fetched
 * again by slot and the result tells whether the old slot may still be written.
 */
#include "ui/row_commands.h"

#include <algorithm>

#include "console/console_state.h"
#include "console/prompts.h"
#include "console/queued_rows.h"
#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/alert_line.h"
#include "map/cursor.h"
#include "map/hooked_readout.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "msg/messages_window.h"
#include "tx/tx_state.h"
#include "ui/list_pages.h"
#include "ui/message_entry.h"
#include "ui/object_commit.h"
#include "ui/ui_state.h"

namespace tavro {

namespace {

std::string& Row(Station& st, int slot) { return st.table.StationLine[static_cast<size_t>(slot)]; }

// The map range is pulled into a band chosen by symbol: 200 becomes 64 for an ordinary symbol, 512
// for 'd', and stays 200 for 'q'.
void ClampHomeRange(Station& st, char symbol) {
  double lo = 8, hi = 64;
  if (symbol == 'd') lo = 512, hi = 1024;
  if (symbol == 'q') lo = 128, hi = 512;
  st.map.MapRange = std::clamp(st.map.MapRange, lo, hi);
}

// The row is left alone until the dialog accepts a position. The symbol table in column 27 is
// carried over, and the own row keeps its type in column 11.
void EditRow(Station& st, int entry) {
  std::string& row = Row(st, entry);
  std::string pos = Column(row, 19, 18);
  if (!EnterPosition(st, pos)) return;
  std::string work = Fit(row, 80);
  char table = CharAt(row, 27);
  SetMid(work, 19, pos);
  SetChar(work, 27, table);
  if (entry != 0) SetChar(work, 11, '+');
  CommitEdit(st, entry, work);
}

// Works as a switch on column 11. Turning the mark off leaves the schedule alone; turning it on
// makes the row due now, but only while uplinks are enabled.
void UplinkRow(Station& st, int entry) {
  std::string& row = Row(st, entry);
  if (CharAt(row, 11) == '+') {
    SetChar(row, 11, '*');
    return;
  }
  SetChar(row, 11, '+');
  if (st.tx.UplinksEnabled && entry < static_cast<int>(st.table.StationTxDecay.size())) {
    st.table.StationTxDecay[static_cast<size_t>(entry)] = 8;
    st.table.StationTxTime[static_cast<size_t>(entry)] = static_cast<float>(st.core.Now);
  }
}

}  // namespace

void KillAsked(Station& st, int slot) {
  bool everywhere = false;
  // The question is asked only for an uplinked object; a kill of another row stays local without
  // asking.
  if (IsUplinkedObject(st, slot))
    everywhere = UCase(Left(Trim(AskWithDefault(st, "KILL from everyone elses screen too (Y/N) [N]", "N")), 1)) == "Y";
  KillStation(st, slot, everywhere);
}

namespace {

void PurgeRows(Station& st, int entry) {
  if (AskMenu(st, "Are you Sure (Y)") != "Y") return;
  st.ui.StationPageStart = 0;
  // Slot 1 is killed each time, relying on the rows above moving down: with entry 3 the first
  // three stations go. Slot 0, the own station, is not touched.
  for (int i = 0; i < entry; ++i) KillAsked(st, 1);
  st.ui.CursorScreenRow = 0;
}

void DeleteRow(Station& st, int entry) {
  if (entry <= 0) return;
  KillAsked(st, entry);
  ShowPositionPage(st);
  st.ui.RowCursorY -= std::max(1, st.core.RowHeight);
  DrawRowCursor(st);
}

// Returns false when the row is gone (its flag must not be written back).
bool PageAnswer(Station& st, int entry, char& flag) {
  const std::string a = st.core.PageAnswer;
  const std::string first = Left(a, 1);
  if (first == "M") {
    RedrawMap(st);
    st.core.HookedSlot = entry;
    ShowHooked(st, entry);
  } else if (first == "H" || a == ExtendedKey(71)) {
    ClampHomeRange(st, CharAt(Row(st, entry), 37));
    CentreMapOn(st, entry);
  } else if (first == "P") {
    int before = st.table.StationCount;
    PurgeRows(st, entry);
    // An unchanged count means the purge was refused or had nothing to remove, so the row is still
    // there.
    return st.table.StationCount == before;
  } else if (first == "E") {
    EditRow(st, entry);
  } else if (first == "U") {
    UplinkRow(st, entry);
  } else if (first.size() == 1 && Instr("ASTRWI", first) > 0) {
    // Choosing the same letter again clears the flag. The caller writes it to column 10
    // afterwards.
    flag = flag == first[0] ? ' ' : first[0];
    st.core.AlarmSlot = -1;
  } else if (first == "D" && entry > 0) {
    DeleteRow(st, entry);
    return false;
  }
  return true;
}

// Move and HOME may have left the list, so the page is checked first. Screen row 0 is the sign for
// a full redraw, which a purge sets.
void RedrawCommandRow(Station& st, int entry) {
  if (Left(st.core.DisplayMode, 2) != "PO") return;
  if (st.ui.CursorScreenRow == 0) {
    ShowPositionPage(st);
    DrawRowCursor(st);
    return;
  }
  PrintStationRow(st, st.ui.CursorScreenRow, entry);
}



}  // namespace


void PageCommand(Station& st) {
  int screen_row = 0;
  int entry = RowAtCursor(st, st.ui.StationPageStart, &screen_row);
  if (entry < 0 || entry > st.table.StationCount) return;
  st.ui.CursorScreenRow = screen_row;
  st.core.CurrentSlot = entry;
  ShowHooked(st, entry);
  ParseLinePosition(Row(st, entry));
  char flag = CharAt(Row(st, entry), 10);
  st.core.PageAnswer =
      AskMenu(st, "Alarm, Delete, Edit, HOME, Move, Purge, Radar, Special, Track, UPlink, WayPT");
  bool kept = PageAnswer(st, entry, flag);
  st.core.KeyIn.clear();
  ClearRow(st, st.core.TextRows);
  // After a delete or purge this slot may hold another station or none, so the flag is written
  // only when the row was kept.
  if (kept) SetChar(Row(st, entry), 10, flag);
  if (kept || st.ui.CursorScreenRow == 0) RedrawCommandRow(st, entry);
}

void StatusPageCommand(Station& st) {
  int entry = RowAtCursor(st, st.core.StatusPageStart);
  st.table.StatusSlot = entry;
  if (entry < 0 || entry > st.table.StatusCount) return;
  std::string call = Left(st.table.StatusLines[static_cast<size_t>(entry)], 9);
  FindStation(st, call);
  int slot = st.core.CurrentSlot;
  // FindStation leaves its answer in CurrentSlot. Comparing the nine call columns makes sure that
  // slot belongs to this row's caller before a command uses it.
  bool found = slot >= 0 && slot <= st.table.StationCount && Left(Row(st, slot), 9) == call;
  if (found) ShowHooked(st, slot);
  std::string a = AskMenu(st, "L-LIST HOOKED COMMANDS:  All packets, Create posit, Delete, HOMEmap, Send");
  std::string first = Left(a, 1);
  if (first == "S" && found) {
    // The hook is how ComposeMessage learns the addressee, so it must be set before the call.
    st.core.HookedSlot = slot;
    ComposeMessage(st, "S");
  } else if (first == "D" && entry > 0) {
    DeleteStatusRow(st, entry);
    ShowStatusPage(st);
    st.ui.RowCursorY -= std::max(1, st.core.RowHeight);
    DrawRowCursor(st);
  } else if ((first == "H" || a == ExtendedKey(71)) && found) {
    CentreMapOn(st, slot);
  } else if (first == "A") {
    ShowLogPage(st);
  } else if (first == "C") {
    if (found) {
      CentreMapOn(st, slot);
    } else {
      AddStation(st, call);
      RedrawMap(st);
      st.core.HookedSlot = st.core.CurrentSlot;
      ShowHooked(st, st.core.CurrentSlot);
    }
  }
  st.core.KeyIn.clear();
  ClearRow(st, st.core.TextRows);
}

namespace {

// The wider the map, the fewer digits are offered as default. "4123.45N" becomes "4123.  N" from
// range 32, "412 .  N" from 256 and "41  .  N" from 2048; below 4 it stays whole.
void BlankUnshownDigits(const Station& st, std::string& p) {
  double r = st.map.MapRange;
  if (r >= 2048) {
    SetMid(p, 3, "  .  ");
    SetMid(p, 13, "  .  ");
  } else if (r >= 256) {
    SetMid(p, 4, " .  ");
    SetMid(p, 14, " .  ");
  } else if (r >= 32) {
    SetMid(p, 6, "  ");
    SetMid(p, 16, "  ");
  } else if (r >= 4) {
    SetChar(p, 7, ' ');
    SetChar(p, 17, ' ');
  }
}

// The test on column 10 catches a longitude typed without its leading zero: "7204.56W" starts with
// 7 and is refused, "07204.56W" passes.
bool PositionAccepted(const std::string& p) {
  char last = CharAt(p, static_cast<int>(p.size()));
  return (last == 'E' || last == 'W') && p.size() == 18 && Val(std::string(1, CharAt(p, 10))) < 2;
}

}  // namespace

bool EnterPosition(Station& st, std::string& position) {
  std::string p = Fit(position, 18);
  BlankUnshownDigits(st, p);
  for (;;) {
    std::string lat = AskWithDefault(st, "Latitude", Left(p, 8));
    bool typed = !st.console.PromptText.empty();
    if (typed) {
      // The template clears columns 1 to 7 but not the hemisphere in 8, so typing just "41" over a
      // northern position gives "41  .  N". Longitude works the same way with column 18.
      SetMid(p, 1, "00  .  ");
      SetMid(p, 1, lat);
    }
    std::string lon = AskWithDefault(st, "Longitude", Mid(p, 10));
    if (!st.console.PromptText.empty()) {
      typed = true;
      SetMid(p, 10, "000  .  ");
      SetMid(p, 10, lon);
    }
    if (PositionAccepted(p)) {
      // The caller's text changes only here, so giving up leaves it as it was.
      position = p;
      return true;
    }
    // Nothing typed twice over (or the program is ending): give up.
    if (!typed || st.platform.host->QuitRequested()) return false;
    ShowFramedRow(st, st.core.TextRows - 2, "BAD FORMAT! Include leading zeros... and N/S or E/W\a", 12);
    st.platform.host->Wait(2);
  }
}

// A beacon belongs to the status list, everything else to the position list. If the matching list
// is not on the screen, entry stays -1 and the text becomes a notice on the map or alert line
// instead.
void RefreshListRow(Station& st, std::string_view text, std::string_view kind) {
  // Only paint follows: without a screen (the decoder) nothing is shown.
  if (st.core.Dozing || !st.platform.screen) return;
  int entry = -1, start = 0;
  bool bcn = kind == " Bcn";
  if (bcn && st.core.DisplayMode == "LSL") {
    entry = st.table.StatusSlot;
    start = st.core.StatusPageStart;
  } else if (!bcn && st.core.DisplayMode == "POS") {
    entry = st.core.CurrentSlot;
    start = st.ui.StationPageStart;
  }
  int colour = bcn ? 10 : 11;
  if (entry >= 0) {
    // The list starts at screen row 6: entry 12 on a page starting at 10 lands on row 8. Rows off
    // the page or under the message window are skipped, without falling back to a notice.
    int row = entry - start + 6;
    int window = st.core.TextRows - 1 - MessageWindowRows(st);
    if (row >= 6 && row < st.core.TextRows - 2 && row < window) QueueTextRow(st, row, MidView(text, 1, 80), colour);
    return;
  }
  // Off the map the notice would land on a page's own rows.
  if (st.core.DisplayMode == "VIEW") {
    DrawAlertLine(st, colour);
  } else if (MapShown(st)) {
    std::string notice;
    notice.reserve(kind.size() + 75);
    notice.append(kind).append(1, ':').append(MidView(text, 1, 74));
    QueueFramedRow(st, st.core.TextRows - 1, notice, colour);
  }
}

// Only the text comes from slot; on the position list the screen row follows CurrentSlot, so the
// two should name the same station.
void RefreshStationRow(Station& st, int slot) {
  if (slot >= 0 && slot < static_cast<int>(st.table.StationLine.size()))
    RefreshListRow(st, st.table.StationLine[static_cast<size_t>(slot)], " Pos");
}

}  // namespace tavro
