// The single-key commands of the dispatcher.
#include <algorithm>

#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/weather_menu.h"
#include "map/cursor.h"
#include "map/hooked_readout.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "map/weather_window.h"
#include "map/zoom.h"
#include "msg/message_table.h"
#include "msg/messages_window.h"
#include "rx/rx_state.h"
#include "rx/view_buffer.h"
#include "tx/status_lines.h"
#include "ui/dispatch.h"
#include "ui/help_viewer.h"
#include "ui/list_pages.h"
#include "ui/menus.h"
#include "ui/message_entry.h"
#include "ui/message_pages.h"
#include "ui/row_commands.h"
#include "ui/ui_state.h"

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
  ShowWeatherWindow(st, st.core.CurrentSlot);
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

void OpenDigiPage(Station& st) { OpenListPage(st, [](Station& s) { ShowDigiPage(s, ""); }); }
void OpenHeardPage(Station& st) { OpenListPage(st, [](Station& s) { ShowHeardPage(s, ""); }); }

void TogglePerspective(Station& st) {
  Toggle(st.map.PerspectiveView);
  RedrawMap(st);
}

void StepKey(Station& st) { StepStation(st, st.core.KeyIn[0]); }
void MapCursorKey(Station& st) { CursorKey(st, st.core.KeyIn); }

void KillOldMessagesKey(Station& st) {
  if (Right(st.core.DisplayMode, 4) == "READ" && !st.settings.OperatorLock) DropOldestReceived(st);
}

// "?" is F1's menu; the CD map follows its M answer the same way.
void HelpKey(Station& st) {
  HelpMenu(st);
  if (st.core.DisplayMode == "CD") ShowCdMap(st);
}

}  // namespace

const std::vector<SingleKeyCommand>& SingleKeyCommands() {
  using S = Station&;
  static const std::vector<SingleKeyCommand> kCommands = {
      // Pages.
      {'D', "D", OpenDigiPage},
      {'H', "H", OpenHeardPage},
      {'P', "P", [](S s) { OpenListPage(s, ShowPositionPage); }},
      {'T', "T", [](S s) { ShowTrafficPage(s); }},
      {'B', "B", [](S s) { ShowBulletinsPage(s); }},
      {'E', "E", [](S s) { EraseOutgoing(s, "E"); }},
      {'R', "R", [](S s) { ShowMessagesPage(s); }},
      {'S', "S", [](S s) { ComposeMessage(s, "S"); }},
      {'V', "V", [](S s) { ShowRecentPackets(s, s.rx.RecentIndex); }},
      // Menus.
      {'C', "C", ControlsKey},
      {'F', "F", FileMenu},
      {'I', "I", [](S s) {
         if (!s.settings.OperatorLock) InputMenu(s);
       }},
      {'J', "J", JustMenu},
      {'L', "L", ListMenu},
      {'M', "M", MapsMenuKey},
      {'O', "O", OperationsMenu},
      {'W', "W", [](S s) { WxMenu(s); }},
      {'X', "X", XmtMenu},
      {'?', "?", HelpKey},
      // The map.
      {'G', "G", GoToTracked},
      {'Y', "Y", TogglePerspective},
      {'+', "+", StepKey}, {'>', ">", StepKey}, {'.', ".", StepKey},
      {'-', "-", StepKey}, {'<', "<", StepKey}, {',', ",", StepKey},
      {']', "]", HalveBorderRange},
      {'[', "[", DoubleBorderRange},
      {'6', "6", MapCursorKey}, {'4', "4", MapCursorKey}, {'8', "8", MapCursorKey},
      {'2', "2", MapCursorKey}, {27, "Esc", MapCursorKey},
      // The rest.
      {'K', "K", KillOldMessagesKey},
      {'N', "N", [](S s) {
         if (s.core.DisplayMode != "BLTN") NextWeatherStation(s);
       }},
      {'Q', "Q", [](S s) { ShowNotice(s, "Use new FILE-QUIT command", 14); }},
      {'U', "U", PathCommand},
      {14, "Ctrl-N", NetControlKey},
      {9, "Tab", [](S s) {
         if (!s.core.Dozing) ShowStatusLines(s);
       }},
  };
  return kCommands;
}

void SingleKey(Station& st) {
  const std::string& key = st.core.KeyIn;
  if (key.size() != 1) return;
  for (const SingleKeyCommand& c : SingleKeyCommands()) {
    if (c.key != key[0]) continue;
    c.run(st);
    return;
  }
}

}  // namespace tavro
