#include "ui/wire.h"

#include "core/station.h"
#include "ui/cw.h"
#include "ui/dispatch.h"
#include "ui/list_pages.h"
#include "ui/prompts.h"
#include "ui/row_commands.h"
#include "ui/screen_rows.h"
#include "ui/status_line.h"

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
    if (s.ui.DisplayMode == "TRAF" && !s.core.Dozing) ShowTrafficPage(s, false);
  };
  h.ShowNotice = [](Station& s, const std::string& text, int colour) { ShowNotice(s, text, colour); };
  h.ShowStatusRow = [](Station& s) { ShowStatusLines(s); };
  h.ShowStatusBox = [](Station& s, const std::string& text, int colour) { ShowStatusBox(s, text, colour); };
  h.SendCw = [](Station& s, const std::string& text) { SendCw(s, text); };
  h.Beep = [](Station& s, int kind) { Beep(s, kind); };
  h.AskWithDefault = [](Station& s, const std::string& prompt, const std::string& fallback) {
    return AskWithDefault(s, fallback, prompt);
  };
  h.AskWithDefaultOrN = [](Station& s, const std::string& prompt, const std::string& fallback) {
    return AskWithDefault(s, fallback, prompt, true);
  };
  h.EnterPosition = [](Station& s, std::string& position) { return EnterPosition(s, position); };
  // Whoever draws the whole map puts the screen in map mode, so a station
  // can be hooked on the map shown at start.
  if (h.DrawMap) {
    h.DrawMap = [draw = h.DrawMap](Station& s) {
      s.ui.DisplayMode = " MP";
      draw(s);
    };
  }
}

void WireMapCallouts(Station& st) {
  MapCallouts& c = st.map.callouts;
  c.AskMenu = [](Station& s, const std::string& menu) { return AskMenu(s, menu); };
  c.ShowMapFrame = [](Station& s) { ShowMapFrame(s); };
  c.ShowHooked = [](Station& s, int slot) { ShowHooked(s, slot); };
  c.InMapMode = [](Station& s) { return MapShown(s); };
}

}  // namespace

void WireUi(Station& st) {
  WireCoreHooks(st);
  WireMapCallouts(st);
}

}  // namespace tavro
