// The single-key commands of the dispatcher.
#include <algorithm>

#include "core/station.h"
#include "core/text.h"
#include "rx/view_buffer.h"
#include "map/cursor.h"
#include "map/map_select.h"
#include "map/plot_station.h"
#include "map/zoom.h"
#include "ui/dispatch.h"
#include "ui/list_pages.h"
#include "ui/menu_actions.h"
#include "ui/menus.h"
#include "ui/prompts.h"
#include "ui/row_commands.h"
#include "ui/screen_rows.h"
#include "ui/status_line.h"

namespace tavro {

namespace {

void OpenListPage(Station& st, void (*show)(Station&)) {
  st.ui.RowCursorY = 4.5 * st.core.RowHeight;
  show(st);
}

void ControlsKey(Station& st) {
  std::string a = ControlsMenu(st);
  if ((a == "D" || a == "F") && MapShown(st)) PlotAllStations(st);
  if (a == "P") OpenListPage(st, ShowPositionPage);
}

void GoToTracked(Station& st) {
  int slot = 0;
  for (int i = 1; i <= st.table.StationCount; ++i)
    if (CharAt(st.table.StationLine[static_cast<size_t>(i)], 10) == 'T') slot = i;
  if (!MapShown(st)) st.map.MapRange = std::min(st.map.MapRange, 32.0);
  CentreMapOn(st, slot);
}

void NextWeatherStation(Station& st) {
  int found = -1;
  for (int i = std::max(0, st.core.WxBrowseSlot + 1); i <= st.table.StationCount; ++i) {
    char sym = CharAt(st.table.StationLine[static_cast<size_t>(i)], 37);
    if (sym == '_' || sym == 'W') {
      found = i;
      break;
    }
  }
  st.core.WxBrowseSlot = found;
  if (found < 0) {
    ClearNotice(st);
    return;
  }
  st.core.CurrentSlot = found;
  RunAction(st, "ShowWeather");
  st.core.HookedSlot = found;
  ShowHooked(st, found);
}

void NetControlKey(Station& st) {
  if (st.settings.NetControl != 0) {
    st.settings.NetControl = 0;
    ClearNotice(st);
    return;
  }
  st.settings.NetControl = 1;
  AskNumber(st, st.settings.NetControlInterval, "Enter cycle period");
}

void DoubleBorderRange(Station& st) {
  st.map.BorderRange *= 2;
  if (st.map.BordersMode) ShowMapMarks(st);
  else RedrawMap(st);
}

void HalveBorderRange(Station& st) {
  st.map.BorderRange /= 2;
  ShowMapMarks(st);
}

bool PageKey(Station& st, char k) {
  switch (k) {
    case 'D': OpenListPage(st, [](Station& s) { ShowDigiPage(s, ""); }); return true;
    case 'H': OpenListPage(st, [](Station& s) { ShowHeardPage(s, ""); }); return true;
    case 'P': OpenListPage(st, ShowPositionPage); return true;
    case 'T': ShowTrafficPage(st); return true;
    case 'B': RunAction(st, "BulletinsPage"); return true;
    case 'E': RunAction(st, "MessagesPage"); return true;
    case 'R': RunAction(st, "OwnMessages"); return true;
    case 'S': RunAction(st, "MessageEntry"); return true;
    case 'V': ShowRecentPackets(st, st.rx.RecentIndex); return true;
    default: return false;
  }
}

bool MenuKey(Station& st, char k) {
  switch (k) {
    case 'C': ControlsKey(st); return true;
    case 'F': FileMenu(st); return true;
    case 'I':
      if (!st.settings.OperatorLock) InputMenu(st);
      return true;
    case 'J': JustMenu(st); return true;
    case 'L': ListMenu(st); return true;
    case 'M': MapsMenuKey(st); return true;
    case 'O': OperationsMenu(st); return true;
    case 'W': RunAction(st, "WxMenu"); return true;
    case 'X': XmtMenu(st); return true;
    case '?': RunAction(st, "HelpMenu"); return true;
    default: return false;
  }
}

bool MapKey(Station& st, char k) {
  switch (k) {
    case 'G': GoToTracked(st); return true;
    case 'Y':
      Toggle(st.map.PerspectiveView);
      RedrawMap(st);
      return true;
    case '+': case '>': case '.': case '-': case '<': case ',':
      StepStation(st, k);
      return true;
    case ']': HalveBorderRange(st); return true;
    case '[': DoubleBorderRange(st); return true;
    case '6': case '4': case '8': case '2': case 27:
      CursorKey(st, std::string(1, k));
      return true;
    default: return false;
  }
}

}  // namespace

void SingleKey(Station& st) {
  const std::string& key = st.core.KeyIn;
  if (key.size() != 1) return;
  char k = key[0];
  if (PageKey(st, k) || MenuKey(st, k) || MapKey(st, k)) return;
  switch (k) {
    case 'K':
      if (Right(st.ui.DisplayMode, 4) == "READ" && !st.settings.OperatorLock) RunAction(st, "KillOldMessages");
      break;
    case 'N':
      if (st.ui.DisplayMode != "BLTN") NextWeatherStation(st);
      break;
    case 'Q': ShowNotice(st, "Use new FILE-QUIT command", 14); break;
    case 'U': PathCommand(st); break;
    case 14: NetControlKey(st); break;
    case 9:
      if (!st.core.Dozing) ShowStatusLines(st);
      break;
    default: break;
  }
}

}  // namespace tavro
