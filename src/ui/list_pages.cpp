/*
 * Draws the full-screen text lists and handles paging and the row cursor over them. A page
 * function opens its page through OpenPage, which clears the screen and records the page code in
 * DisplayMode, then lets ShowPageRange correct its page start and prints the entries from there.
 * ScrollPage and MoveRowCursor later read DisplayMode to find which start to change, and
 * RedisplayPage uses it to choose the page function to run again. Counts are last indexes, so the
 * loops run up to and including the end. The traffic page goes its own way and prints a ring
 * buffer from the top of the screen.
 */
#include "ui/list_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "console/screen_rows.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/plot_rules.h"
#include "rx/rx_state.h"
#include "tx/status_lines.h"
#include "ui/ui_state.h"

namespace tavro {

namespace {

const char kStatusDashes[] =
    "--------- ------ ---------------------------------------------------------------";

// Rows 1 to 5 hold the title box and the column headings. With 25 text rows the list has rows 6 to
// 22, which is 17 rows, one more than PageRows.
int FirstListRow() { return 6; }
int LastListRow(const Station& st) { return st.core.TextRows - 3; }

// The filter "DoA" also accepts a line with a lower-case letter in column 26. Otherwise
// PassesFilter decides, given the symbol code parsed from the line.
bool PassesJust(Station& st, int slot) {
  const std::string& line = st.table.StationLine[static_cast<size_t>(slot)];
  if (st.ui.JustFilter == "DoA" && std::islower(static_cast<unsigned char>(CharAt(line, 26)))) return true;
  return PassesFilter(st, slot, ParseLinePosition(line).symbol_code, st.ui.JustFilter);
}

// Shared by the POS and POS-J pages. It draws the footer too, so whatever a page puts on the
// footer rows has to be written after this call.
void PositionHeading(Station& st, const std::string& code, int inner) {
  bool pfl = st.settings.PosFilter != 0;
  OpenPage(st, code, 11, inner,
           pfl ? " PFilter=30 ft and all WX/DF data will be saved. "
               : " POSITIONS  (80 yard Pos filter is on)  ");
  WriteAt(st, 4, 1, "CALL/NAME @" + st.core.UtcStamp + "  LAT      LONG    CSE SPD Comments ", 15);
  WriteAt(st, 5, 1, "--------- -------z--------T---------$--- --- -----------------------------------", 15);
  WriteAt(st, 2, 52, "Use J cmd for symbol groups", 15);
  PageFooter(st, inner);
}

int PositionInnerColour(const Station& st) {
  if (st.core.LastKey == "J") return 14;
  return st.settings.PosFilter ? 4 : 3;
}

// The percentage takes 160 history entries as full: a HistoryCount of 80 prints 50. Both lines lie
// on the bottom rows where PageFooter has put its hint, so this must run after the footer.
void ShowTrackMemory(Station& st) {
  Screen& s = *st.platform.screen;
  int row = st.core.TextRows - 1;
  WriteAt(st, row, 65, " Track Mem" + Str(std::floor(st.core.HistoryCount / 1.6)) + "% ", 11);
  s.Box(0, TextRowTop(st, row), Screen::kWidth - 1, TextRowBottom(st, row), 11);
  ShowFramedRow(st, st.core.TextRows - 2,
                " =@/! Posits, *+ OBJ's, -_ Killed, I Igate, R Radar, S Spcl, A Alarm,  T Track ", 11);
}

// Marks the column where a path of PathLengthLimit characters ends. A limit of 36 gives column 55
// and a line at x = 54 * 8 = 432, characters being 8 pixels wide. The label shrinks as the limit
// grows, so that it still fits in 80 columns, and from a limit of 62 the column is off the screen
// and nothing is drawn. It writes over the first list row, so it must follow the rows.
void ShowPathLengthMarker(Station& st) {
  const double limit = st.core.PathLengthLimit;
  const int colour = (limit > 40 || limit < 21) ? 12 : 10;
  const int col = static_cast<int>(std::floor(19 + limit));
  if (col >= 81) return;
  std::string text = limit < 40 ? " <= CNTRL-FLTR-LMIT" : (limit <= 53 ? " <CFL" : "");
  WriteAt(st, 6, col, text + Str(std::floor(limit)), colour);
  int x = (col - 1) * 8;
  st.platform.screen->Line(x, TextRowTop(st, 5), x, TextRowBottom(st, st.core.TextRows - 2), colour);
}

// A filter longer than one character is searched for anywhere in the path. A single character is
// compared with the path's first character, in capitals, and "H" takes G and 1 along with H.
bool DigiRowShown(const std::string& filter, const std::string& p) {
  std::string m = UCase(Left(p, 1));
  if (filter.empty()) return true;
  if (filter.size() > 1 && Instr(p, filter) > 0) return true;
  if (filter == "H" && (m == "H" || m == "G" || m == "1")) return true;
  return filter == m;
}

// Prints one digipeater row; false when nothing took a screen row.
bool PrintDigiRow(Station& st, int row, int slot, const std::string& filter) {
  const std::string& p = st.table.StationPath[static_cast<size_t>(slot)];
  if (!DigiRowShown(filter, p)) return false;
  int g = Instr(p, ">");
  // A path without ">" prints nothing, but on the unfiltered page it still uses up a screen row.
  // That keeps each row in step with its slot, which RowAtCursor counts on. A filtered list closes
  // the gap.
  if (g == 0) return filter.empty();
  std::string m = UCase(Left(p, 1));
  // The eight spaces pad the sender to ten columns, which puts ">" in column 13 under the heading.
  // For "hN0CALL>APRS" the row is "H ", "N0CALL" with four spaces, then ">APRS".
  WriteAt(st, row, 1, m + " " + Mid(Left(p, g - 1) + Space(8), 2, 10) + RTrim(Mid(p, g, 69)), 6);
  return true;
}

// Returns a reference, so callers change the stored start itself. The station pages share one
// start, and changing from positions to heard or digipeaters stays at the same place in the table.
int& PageStartOf(Station& st) {
  const std::string& m = st.core.DisplayMode;
  if (Left(m, 2) == "LS") return st.core.StatusPageStart;
  if (Left(m, 2) == "AL") return st.ui.LogPageStart;
  return st.ui.StationPageStart;
}

// A name that begins with LPT, or is PRN, in either case goes to the printer; other names are
// files. An empty target writes nothing.
void WriteSelectedRows(Station& st, const std::string& target, const std::string& text) {
  if (target.empty()) return;
  std::string u = UCase(target);
  if (Left(u, 3) == "LPT" || u == "PRN") {
    st.platform.printer->PrintLine(text);
  } else {
    st.platform.files->Write(target, text);
  }
}

}  // namespace

// The step from one page to the next: 16 with 25 text rows. Pages show one entry more than this,
// so the last entry of a page comes again as the first of the next.
int PageRows(const Station& st) { return st.core.TextRows - 9; }

void PrintStationRow(Station& st, int row, int slot) {
  const std::string& line = st.table.StationLine[static_cast<size_t>(slot)];
  WriteAt(st, row, 1, Left(line, 80), StationColour(line));
}

// A page that has no code of its own (a help file, the title) still owns
// the screen until the map comes back, so that nothing meant for the map
// is drawn over it.
void ShowTextPage(Station& st) {
  ClearForTextPage(st);
  if (MapShown(st)) st.core.DisplayMode = "HELP";
}

// The comparison with code must come before DisplayMode is set. When RedisplayPage opens the same
// page again the codes are equal, and the row cursor keeps its place.
void OpenPage(Station& st, const std::string& code, int outer, int inner, const std::string& title) {
  Screen& s = *st.platform.screen;
  ShowTextPage(st);
  // A page opened anew starts with the cursor above its list.
  if (st.core.DisplayMode != code) st.ui.RowCursorY = 4.5 * st.core.RowHeight;
  st.core.DisplayMode = code;
  // The cleared screen has no underline left. With the old row still noted, DrawRowCursor would
  // try to erase it and so draw a stray one.
  st.ui.CursorMarkRow = 0;
  int bottom = static_cast<int>(2.3 * s.CellHeight());
  s.Box(0, 0, Screen::kWidth - 1, bottom, outer);
  s.Box(5, 5, Screen::kWidth - 6, bottom - 5, inner);
  WriteAt(st, 2, 3, title, 15);
}

// With 16 rows, start 16 gives (16 + 14) / 16 + 1 = page 2, and a count of 40 gives 3 pages.
std::string PageNumberText(const Station& st, int start, int count) {
  int rows = PageRows(st);
  int page = (start + 14) / rows + 1;
  int pages = count / rows + 1;
  return "Pg" + Str(page) + " of" + Str(pages);
}

// Writes the corrected start back through the reference, so scrolling wraps round. With 16 rows
// and a count of 40, start 48 becomes 0, and start -16 becomes 32 with the end at 40. The page
// number appears only when the count exceeds one page step.
int ShowPageRange(Station& st, int& start, int count) {
  int rows = PageRows(st);
  if (start > count) start = 0;
  if (start < 0) start = (count / rows) * rows;
  int end = std::min(start + rows, count);
  if (count > rows) WriteAt(st, 5, 70, PageNumberText(st, start, count), 15);
  return end;
}

// Colour 0 leaves out the framed hint and writes just the status row.
void PageFooter(Station& st, int colour) {
  if (colour != 0)
    ShowFramedRow(st, st.core.TextRows - 1, " Move cursor down and hit ENTER for more options. ", colour);
  ShowStatusRow(st, " DISPLAYS: B,D,H,L,P,V,F1-H     |   MENUS: Cntrls File Input Map Ops WX @Setup  ", 12);
}

// Turns the cursor's pixel height into a table index. With a row height of 14, start 32 and
// RowCursorY 91, floor((91 - 63 + 2) / 14) is 2, so the index is 33 on screen row 7. The 2 added
// keeps a small rounding loss from dropping a row. screen_row is filled in even when the result is
// -2, and MoveRowCursor needs it to see which end was passed.
int RowAtCursor(const Station& st, int start, int* screen_row) {
  double rh = std::max(1, st.core.RowHeight);
  int index = start - 1 + static_cast<int>(std::floor((st.ui.RowCursorY - 4.5 * rh + 2) / rh));
  int row = index - start + 6;
  if (screen_row) *screen_row = row;
  if (row < FirstListRow() || row > LastListRow(st)) return -2;
  return index;
}

// Each hour is one character whose code is the count plus 32, so a comma (44) means 12 and a space
// means none, shown as a dot. An hour takes three columns, and a count above 99 keeps its last two
// digits.
std::string HourCounts(const Station& st, int slot, int n) {
  const std::string& c = st.table.StationCounters[static_cast<size_t>(slot)];
  std::string out;
  for (int i = 1; i <= n; ++i) {
    int v = Asc(Mid(c, i, 1)) - 32;
    out += (v > 0 ? Right(Str(v), 2) : std::string(" .")) + " ";
  }
  return out;
}

void ShowStatusPage(Station& st) {
  OpenPage(st, "LSL", 2, 2, " STATUS PACKET (RECEIVED is LOCAL time.  z is UTC)");
  WriteAt(st, 4, 1, "CALL/NAME RECVED @" + st.core.UtcStamp + "STATUS TEXT ", 15);
  WriteAt(st, 5, 1, kStatusDashes, 15);
  int& start = st.core.StatusPageStart;
  int end = ShowPageRange(st, start, st.table.StatusCount);
  int row = FirstListRow();
  for (int i = start; i <= end; ++i)
    WriteAt(st, row++, 1, Left(st.table.StatusLines[static_cast<size_t>(i)], 80), 10);
  if (end == st.table.StatusCount) WriteAt(st, row, 1, Space(80), 10);
  PageFooter(st, 2);
}

void ShowLogPage(Station& st) {
  OpenPage(st, "ALL", 2, 4, " LOG of new STATUS, MSGS and BLTNS Chronologically");
  WriteAt(st, 4, 1, "CALL/NAME RECVED @" + st.core.UtcStamp + "STATUS TEXT ", 15);
  WriteAt(st, 5, 1, kStatusDashes, 15);
  if (!st.settings.LogEnabled) {
    Beep(st, 1);
    WriteAt(st, 4, 33, "[ LOG is off.  This will NOT be saved to disk ]", 14);
  }
  PageFooter(st, 0);
  int row = FirstListRow();
  int hooked = st.core.HookedSlot;
  // With a station hooked, the page lists its entries alone, matched on the first nine columns.
  // This list begins at entry 1 and stops at the last list row, leaving LogPageStart untouched.
  if (hooked >= 0) {
    std::string call = Left(st.table.StationLine[static_cast<size_t>(hooked)], 9);
    Screen& s = *st.platform.screen;
    s.Box(0, TextRowTop(st, 2), Screen::kWidth - 1, TextRowBottom(st, 3), 10);
    WriteAt(st, 2, 22, "ONLY FROM THE STATION " + call, 10);
    for (int i = 1; i <= st.table.MonitorCount && row <= LastListRow(st); ++i) {
      const std::string& m = st.table.MonitorLines[static_cast<size_t>(i)];
      if (Left(m, 9) == call) WriteAt(st, row++, 1, RTrim(m), 15);
    }
    WriteAt(st, row, 1, Space(80), 15);
    return;
  }
  int& start = st.ui.LogPageStart;
  int end = ShowPageRange(st, start, st.table.MonitorCount);
  for (int i = start; i <= end; ++i)
    WriteAt(st, row++, 1, Left(st.table.MonitorLines[static_cast<size_t>(i)], 80), 15);
  WriteAt(st, row, 1, Space(80), 15);
}

void ShowPositionPage(Station& st) {
  PositionHeading(st, "POS", PositionInnerColour(st));
  int& start = st.ui.StationPageStart;
  int end = ShowPageRange(st, start, st.table.StationCount);
  int row = FirstListRow();
  for (int i = start; i <= end; ++i) PrintStationRow(st, row++, i);
  if (end == st.table.StationCount) WriteAt(st, row, 1, Space(80), 15);
  ShowTrackMemory(st);
}

void ShowHeardPage(Station& st, const std::string& filter) {
  // Kept so that RedisplayPage can draw the page again with the same filter.
  st.ui.PageFilter = filter;
  OpenPage(st, "POH", 4, 4, " HEARD @" + st.core.UtcStamp + " (per hr for last 23 hrs) ");
  WriteAt(st, 2, 60, " Use F1 for HELP ", 15);
  WriteAt(st, 5, 1, "--------- " + Repeat(70, '-'), 15);
  WriteAt(st, 4, 1, "Time(Hrs) " + HourCounts(st, 0, 23), 15);
  int row = FirstListRow();
  // The filtered branch runs through the whole table, so the check for the last row belongs here.
  // Ten columns of name and 23 hours of three columns make 79.
  auto list = [&](int i) {
    if (row > LastListRow(st)) return;
    WriteAt(st, row++, 1, Left(st.table.StationLine[static_cast<size_t>(i)], 10) + HourCounts(st, i, 23), 11);
  };
  if (filter.empty()) {
    int& start = st.ui.StationPageStart;
    int end = ShowPageRange(st, start, st.table.StationCount);
    int first = start;
    // Slot 0 already serves as the heading row of hours. On the first page the query counts take
    // its place, so slot 1 still lands on row 7 and the rows stay in step with the slots.
    if (start == 0) {
      WriteAt(st, row++, 1, "QUERIES   " + HourCounts(st, st.table.StationCapacity + 2, 23), 14);
      first = 1;
    }
    for (int i = first; i <= end; ++i) list(i);
  } else {
    for (int i = 1; i <= st.table.StationCount; ++i) {
      char m = CharAt(st.table.StationPath[static_cast<size_t>(i)], 1);
      if (m == 'h' || m == 'g' || m == '1') list(i);
    }
  }
  WriteAt(st, row, 1, Space(80), 11);
  PageFooter(st, 4);
  // On a full page the blank row above falls on this same row, so the count has to be written
  // last.
  WriteAt(st, st.core.TextRows - 2, 61, "ID's this Hour:" + Str(st.core.IdCount), 15);
}

void ShowDigiPage(Station& st, const std::string& filter) {
  st.ui.PageFilter = filter;
  OpenPage(st, "POD", 6, 6, " DIGI-PATH/Header.  Use JUST command to search.  alt-C to clear *'s");
  WriteAt(st, 4, 1, "* FROM      >TO..,DIGI-1,DIGI-2,DIGI-3*....:           |<= Memory truncated here", 15);
  WriteAt(st, 5, 1, "-------------------------------------------------------|------------------------", 15);
  int first = 1, last = st.table.StationCount;
  // Without a filter the page start and end apply. With one, the search runs from slot 1 until the
  // screen is full, and the page start is not used.
  if (filter.empty()) {
    int& start = st.ui.StationPageStart;
    last = ShowPageRange(st, start, st.table.StationCount);
    first = start;
  }
  int row = FirstListRow();
  for (int i = first; i <= last && row <= LastListRow(st); ++i)
    if (PrintDigiRow(st, row, i, filter)) ++row;
  ShowPathLengthMarker(st);
  ShowStatusLines(st);
  PageFooter(st, 6);
}

// Each call lists the next PageRows matches and leaves in JustStart the slot to go on from.
// Reaching the end of the table before the page is full sets it back to 0, so the next call begins
// again.
void ShowSelectedPage(Station& st, const std::string& print_target) {
  st.core.LastKey = "J";
  PositionHeading(st, "POS-J", 14);
  std::string copy;
  int listed = 0, row = FirstListRow(), i = st.ui.JustStart;
  bool stopped = false;
  for (; i <= st.table.StationCount; ++i) {
    if (!PassesJust(st, i)) continue;
    PrintStationRow(st, row++, i);
    // The rows are gathered here and handed to the printer or file in one piece after the loop.
    if (!print_target.empty()) copy += RTrim(st.table.StationLine[static_cast<size_t>(i)]) + "\r\n";
    if (++listed >= PageRows(st)) {
      st.ui.JustStart = i + 1;
      stopped = true;
      break;
    }
  }
  if (!stopped) st.ui.JustStart = 0;
  WriteSelectedRows(st, print_target, copy);
  // Replaces the title PositionHeading wrote. It waits for the loop because it uses the new
  // JustStart: 40 with 16 rows gives page 3, counted in table slots and not in matches.
  WriteAt(st, 2, 3,
          " JUST SELECTED STATIONS through page" + Str(st.ui.JustStart / PageRows(st) + 1) +
              ".  Hit JUST command again for more...",
          14);
}

void RefreshTrafficPage(Station& st) {
  if (!st.table.TrafficChanged) return;
  // Cleared even when another page shows. Nothing is lost by that, as ShowTrafficPage reads the
  // whole buffer whenever it opens.
  st.table.TrafficChanged = 0;
  if (st.core.DisplayMode == "TRAF" && !st.core.Dozing) ShowTrafficPage(st, false);
}

void ShowTrafficPage(Station& st, bool pause) {
  Screen& s = *st.platform.screen;
  ShowTextPage(st);
  st.core.DisplayMode = "TRAF";
  st.ui.CursorMarkRow = 0;
  const std::vector<std::string>& lines = st.table.TrafficLines;
  int capacity = static_cast<int>(lines.size()) - 1;
  s.Locate(1, 1);
  s.SetColour(15);
  for (int k = 1; k <= capacity; ++k) {
    // Starts just after TrafficIndex and wraps, so the entry at TrafficIndex comes last. Entry 0
    // is not used. With a capacity of 23 and an index of 20 the order is 21, 22, 23, 1 and so on
    // to 20. An index out of range falls back to plain order.
    int r = st.table.TrafficIndex + k;
    if (r > capacity) r -= capacity;
    if (r < 1 || r > capacity) r = k;
    const std::string& t = lines[static_cast<size_t>(r)];
    bool empty = t.empty() || static_cast<unsigned char>(t[0]) < 32;
    // An unused entry shows its number. The last line gets no line feed, which could scroll the
    // screen.
    s.Print((empty ? NumText(r) : RTrim(Left(t, 80))) + (k < capacity ? "\n" : ""));
    if (pause && st.core.TextRows == 25 && k == 19) st.platform.host->Wait(5);
  }
  ShowLineNotice(st, " Hit F7 to see 43 lines.  Use MAPS-PLOTS-TRAFFIC command to plot QSO's", 13);
  PageFooter(st, 0);
}

void ShowResourcePage(Station& st) {
  OpenPage(st, "RES", 2, 2, " APRS Resources  or  DX spots");
  const std::vector<std::string>& lines = st.rx.ResourceLines;
  // At most ten lines, on rows 6 to 15. ListPageShown does not include this page, so it does not
  // scroll.
  for (size_t i = 0; i < lines.size() && i < 10; ++i)
    WriteAt(st, 6 + static_cast<int>(i), 1, RTrim(lines[i]), 15);
  PageFooter(st, 0);
}

bool ListPageShown(const Station& st) {
  const std::string& m = st.core.DisplayMode;
  return m == "LSL" || m == "ALL" || m == "POS" || m == "POH" || m == "POD" || m == "POS-J";
}

void RedisplayPage(Station& st) {
  const std::string m = st.core.DisplayMode;
  if (m == "LSL") ShowStatusPage(st);
  else if (m == "ALL") ShowLogPage(st);
  else if (m == "POS") ShowPositionPage(st);
  else if (m == "POH") ShowHeardPage(st, st.ui.PageFilter);
  else if (m == "POD") ShowDigiPage(st, st.ui.PageFilter);
  else if (m == "POS-J") ShowSelectedPage(st, "");
  // Must follow the page, since opening it cleared the screen and the noted underline.
  DrawRowCursor(st);
}

void ScrollPage(Station& st, int pages) {
  if (!ListPageShown(st)) return;
  // The start may go negative or past the count here; ShowPageRange puts it right during the
  // redraw.
  PageStartOf(st) += pages * PageRows(st);
  RedisplayPage(st);
}

// Going off an end moves the cursor to the opposite end of the list before the next or previous
// page is drawn. 5.5 row heights is the first list row; with 25 text rows the other formula gives
// 21.5, which RowAtCursor reads as row 22. RedisplayPage then draws the underline.
void MoveRowCursor(Station& st, int rows) {
  double rh = std::max(1, st.core.RowHeight);
  st.ui.RowCursorY += rows * rh;
  int row = 0;
  RowAtCursor(st, PageStartOf(st), &row);
  if (rows > 0 && row > LastListRow(st)) {
    st.ui.RowCursorY = 5.5 * rh;
    ScrollPage(st, 1);
  } else if (rows < 0 && row < FirstListRow()) {
    st.ui.RowCursorY = (4.5 + LastListRow(st) - 5) * rh;
    ScrollPage(st, -1);
  } else {
    DrawRowCursor(st);
  }
}

// An underline across the row under the cursor, drawn by exclusive-or so
// drawing it again removes it.
void DrawRowCursor(Station& st) {
  Screen& s = *st.platform.screen;
  Image bar{Screen::kWidth, 1, std::vector<uint8_t>(Screen::kWidth, 14)};
  // Erases the old underline by drawing it again, then forgets it, so a cursor outside the list
  // leaves no mark.
  if (st.ui.CursorMarkRow > 0) s.PutXor(0, TextRowBottom(st, st.ui.CursorMarkRow), bar);
  st.ui.CursorMarkRow = 0;
  int row = 0;
  if (RowAtCursor(st, PageStartOf(st), &row) < 0) return;
  s.PutXor(0, TextRowBottom(st, row), bar);
  st.ui.CursorMarkRow = row;
}

}  // namespace tavro
