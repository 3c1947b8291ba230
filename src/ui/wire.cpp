#include "ui/wire.h"

#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "map/map_frame.h"
#include "map/map_state.h"
#include "tx/status_lines.h"
#include "ui/aloha.h"
#include "ui/dispatch.h"
#include "ui/dos_shell.h"
#include "ui/dx_spots.h"
#include "ui/find_command.h"
#include "ui/help_viewer.h"
#include "ui/list_pages.h"
#include "ui/message_entry.h"
#include "ui/object_entry.h"
#include "ui/row_commands.h"
#include "ui/ui_state.h"
#include "map/map_select.h"

namespace tavro {

namespace {

void WireCoreHooks(Station& st) {
  Hooks& h = st.hooks;
  h.DispatchKey = [](Station& s) { DispatchKey(s); };
  h.RefreshListRow = [](Station& s) {
    int slot = s.core.CurrentSlot;
    if (slot >= 0 && slot < static_cast<int>(s.table.StationLine.size()))
      RefreshListRow(s, s.table.StationLine[static_cast<size_t>(slot)], " Pos");
  };
  h.RefreshBeaconRow = [](Station& s) {
    int row = s.table.StatusSlot;
    if (row >= 0 && row < static_cast<int>(s.table.StatusLines.size()))
      RefreshListRow(s, s.table.StatusLines[static_cast<size_t>(row)], " Bcn");
  };
  // A new traffic row while the traffic page shows: the page is listed again.
  h.ShowTrafficRow = [](Station& s, const std::string&) {
    if (s.core.DisplayMode == "TRAF" && !s.core.Dozing) ShowTrafficPage(s, false);
  };
  h.EnterPosition = [](Station& s, std::string& position) { return EnterPosition(s, position); };
}

void WireMapCallouts(Station& st) {
  MapCallouts& c = st.map.callouts;
  c.ShowHooked = [](Station& s, int slot) { ShowHooked(s, slot); };
  c.ShowHookedDetail = [](Station& s) { ShowHooked(s, s.core.HookedSlot); };
}

// Menu answers of the auxiliary tools.
void WireAuxTools(Station& st) {
  auto& a = st.ui.Actions;
  a["FindCommand"] = [](Station& s) { ActOnFind(s, FindCommand(s)); };
  a["HelpMenu"] = HelpMenu;
  a["DigiHelp"] = ShowDigiHelp;
  a["CdMap"] = ShowCdMap;
  a["FileDosShell"] = DosShell;
  a["ShowAloha"] = [](Station& s) {
    ComputeAloha(s);
    RedrawMap(s);
  };
  st.hooks.ShowChannelLoad = ShowChannelLoad;
  st.map.callouts.DrawAloha = DrawAloha;
  st.map.callouts.DrawHelpHint = DrawHelpHint;
  st.hooks.PlaceDxSpot = PlaceDxSpot;
  st.map.callouts.ShowPrefixMap = ShowPrefixMap;
}

void WireObjectEntry(Station& st) {
  st.ui.Actions["AddObject"] = [](Station& s) { AddObject(s); };
  st.ui.Actions["EditHooked"] = [](Station& s) { EditHooked(s, s.core.KeyIn); };
}

}  // namespace

void WireUi(Station& st) {
  WireCoreHooks(st);
  WireMapCallouts(st);
  WireMessageKeys(st);
  WireAuxTools(st);
  WireObjectEntry(st);
}

}  // namespace tavro
