#include "ui/find_command.h"

#include <algorithm>

#include "console/console_state.h"
#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/cw.h"
#include "core/station.h"
#include "core/text.h"
#include "map/grid_plots.h"
#include "map/map_draw.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "msg/msg_state.h"
#include "rx/grid_square.h"
#include "ui/list_pages.h"
#include "ui/ui_state.h"

namespace tavro {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A one-character number n names received message n: its sender.
std::string SearchTextOf(const Station& st, const std::string& answer) {
  const int n = IVal(answer);
  if (answer.size() != 1 || n == 0) return answer;
  const std::vector<std::string>& messages = st.msg.ReceivedMessages;
  if (n < 1 || n >= static_cast<int>(messages.size())) return "";
  return RTrim(Left(messages[static_cast<size_t>(n)], 9));
}

// The map centre goes to the middle of the locator's square; false when
// it is no valid locator.
bool CentreOnLocator(Station& st, const std::string& answer) {
  GridSquare grid = ParseGridSquare(st, "[" + answer, 0, "ABCD");
  if (grid.position.empty()) return false;
  LinePosition p = ParseLinePosition("abcdefghi @123456/" + grid.position);
  MapState& m = st.map;
  m.MapCenterLat = p.lat;
  m.MapCenterLon = p.lon;
  if (m.MapRange < 128) m.MapRange = 64;
  if (m.MapRange > 512) m.MapRange = 512;
  return true;
}

FindResult OnPage(Station& st) {
  const std::string& mode = st.core.DisplayMode;
  const int slot = st.core.CurrentSlot;
  const int status = st.table.StatusSlot;
  const int rows = std::max(1, PageRows(st));
  FindResult r;
  if (slot >= 0 && (Left(mode, 2) == "PO" || status < 0)) {
    st.ui.StationPageStart = slot / rows * rows;
    r.row = slot - st.ui.StationPageStart + 5;
    r.action = mode == "POH" ? 2 : mode == "POD" ? 3 : 4;
  } else if (status >= 0) {
    st.core.StatusPageStart = status / rows * rows;
    r.row = status - st.core.StatusPageStart + 5;
    r.action = 1;
  }
  return r;
}

// A call known only from its status text: its call and text in the
// readout rows, the map left as it is.
void ShowStatusReadout(Station& st) {
  const std::string& row = st.table.StatusLines[static_cast<size_t>(st.table.StatusSlot)];
  const int r = st.core.TextRows - 3;
  WriteAt(st, r, 1, " CALL:  " + Left(row, 9) + Space(24), 10);
  WriteAt(st, r + 1, 1, " Bcn: " + Left(Mid(row, 18), 73), 10);
  FrameRows(st, r, r + 1, 0, Screen::kWidth - 1, 10);
}

FindResult OnMap(Station& st) {
  FindResult r;
  if (st.core.CurrentSlot >= 0) {
    r.action = 5;
    st.core.LastKey = " ";
  } else if (st.table.StatusSlot >= 0) {
    r.action = 7;
    ShowStatusReadout(st);
  }
  return r;
}

void NotFound(Station& st, const std::string& text) {
  const int row = st.core.TextRows;
  ShowFramedRow(st, row, " STATION " + text + " NOT FOUND! ? _", 12);
  Beep(st, 1);
  WaitForKey(st, st.console.MenuTimeoutSeconds);
  ClearRow(st, row);
}

void OpenFoundPage(Station& st, const FindResult& result) {
  switch (result.action) {
    case 1: ShowStatusPage(st); break;
    case 2: ShowHeardPage(st, ""); break;
    case 3: ShowDigiPage(st, ""); break;
    default: ShowPositionPage(st); break;
  }
  // The cursor line sits at the bottom of the target row: its entry.
  st.ui.RowCursorY = (result.row + 1.0) * st.core.RowHeight;
  DrawRowCursor(st);
}

}  // namespace

bool IsLocatorText(const std::string& text) { return IsDigit(CharAt(text, 3)) && IsDigit(CharAt(text, 4)); }


FindResult FindCommand(Station& st) {
  std::string& find = st.ui.aux.FindText;
  find = UCase(AskWithDefault(st, "Enter CALL or Grid or Rcvd Msg #", find));
  FindResult r;
  if (IsLocatorText(find)) {
    if (CentreOnLocator(st, find)) {
      r.action = 6;
      return r;
    }
  }
  const std::string text = SearchTextOf(st, find);
  // An empty text would match every row: it finds nothing.
  st.table.StatusSlot = text.empty() ? -1 : LastRowBeginningWith(st.table.StatusLines, st.table.StatusCount, text);
  st.core.CurrentSlot = text.empty() ? -1 : LastRowBeginningWith(st.table.StationLine, st.table.StationCount, text);
  r = Left(st.core.DisplayMode, 3) != " MP" ? OnPage(st) : OnMap(st);
  if (r.row < 4 || r.row > st.core.TextRows - 2) r.row = 4;
  if (r.action == 0) NotFound(st, text.empty() ? find : text);
  return r;
}

void ActOnFind(Station& st, const FindResult& result) {
  switch (result.action) {
    case 1: case 2: case 3: case 4:
      OpenFoundPage(st, result);
      break;
    case 5: CentreMapOn(st, st.core.CurrentSlot); break;
    case 6:
      RedrawMap(st);
      // The grid squares around the centre, drawn as the PLOTS menu does.
      OtherPlots(st, "G");
      break;
    default: break;
  }
}

}  // namespace tavro
