#include "map/wire.h"

#include "core/station.h"
#include "core/text.h"
#include "map/alert_line.h"
#include "map/cursor.h"
#include "map/follow_station.h"
#include "map/grid_plots.h"
#include "map/link_line.h"
#include "map/map_list.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/overlay_files.h"
#include "map/plot_station.h"
#include "map/plot_traffic.h"
#include "map/symbol_chart.h"
#include "map/symbol_draw.h"
#include "map/symbol_names.h"
#include "map/symbols.h"
#include "map/track_replay.h"
#include "map/weather_window.h"
#include "map/weather_zones.h"
#include "map/zoom.h"
#include "ui/ui_state.h"

namespace tavro {

void WireMap(Station& st) {
  st.hooks.DrawMap = [](Station& s) { SelectMapForView(s); };
  st.hooks.MouseToKey = [](Station& s) { MouseToKey(s); };
  st.hooks.LoadMapList = [](Station& s) { LoadMapList(s); };
  st.hooks.CaptureCursorSprite = [](Station& s) { CaptureCursorSprite(s); };
  st.hooks.CentreOnStation = [](Station& s) { CentreOnStation(s, s.core.CurrentSlot); };
  st.map.callouts.HistoryCount = [](Station& s) { return s.core.HistoryCount; };
  // Station plotting. The commit step draws the stored row of CurrentSlot
  // with flags 2 (over the old symbol), then the new line from the scratch
  // row StationCapacity.
  st.hooks.PlotStationRow = [](Station& s, int slot, int flags) {
    return PlotStation(s, 0, slot, s.map.DisplayFilter, 0, flags);
  };
  st.hooks.PlotStation = [](Station& s, int flags) {
    int slot = flags == 2 ? s.core.CurrentSlot : s.table.StationCapacity;
    PlotStation(s, 0, slot, s.map.DisplayFilter, 0, flags);
  };
  st.hooks.DrawLinkLine = [](Station& s) { DrawLinkLine(s, s.core.LinkSlotA, s.core.LinkSlotB); };
  st.map.callouts.PlotAllStations = [](Station& s) { PlotAllStations(s); };
  st.map.callouts.PlotStationInView = [](Station& s, int slot) { return PlotStation(s, 0, slot, "", 0, 0); };
  st.map.callouts.DrawSymbol = [](Station& s, const std::string& code, int x, int y, int colour) {
    DrawSymbol(s, code, 0, 0, 0, x, y, colour, "");
  };
  st.map.callouts.DrawLinkLine = [](Station& s) { DrawLinkLine(s, s.core.LinkSlotA, s.core.LinkSlotB); };
  st.map.callouts.PlotTraffic = [](Station& s) { PlotTraffic(s); };
  // Symbols: the glyph file at start-up, the chooser (it leaves its choice
  // in the display filter, as the JUST menu reads it) and the chart.
  st.hooks.LoadSymbolNames = [](Station& s) { LoadOverlayGlyphs(s); };
  st.ui.Actions["ChooseSymbol"] = [](Station& s) {
    if (std::optional<std::string> code = ChooseSymbol(s)) s.map.DisplayFilter = *code;
  };
  st.ui.Actions["SymbolChart"] = [](Station& s) { ShowSymbolChart(s); };
  // The weather window follows the station browsed with the N key.
  st.hooks.RefreshWeatherWindow = [](Station& s) {
    if (s.core.WxBrowseSlot >= 0 && s.core.CurrentSlot == s.core.WxBrowseSlot) ShowWeatherWindow(s, s.core.CurrentSlot);
  };
  st.hooks.ShowOwnWeather = [](Station& s) {
    if (s.core.WxBrowseSlot == 0) ShowWeatherWindow(s, 0);
  };
  st.ui.Actions["ShowWeather"] = [](Station& s) { ShowWeatherWindow(s, s.core.CurrentSlot); };
  st.hooks.DrawAlertLine = [](Station& s, int colour) { DrawAlertLine(s, colour); };
  // Weather-service alerts under every map; the WX menu's displays on request.
  st.map.callouts.DrawAlertZones = [](Station& s, int label_count) { DrawAlertZones(s, label_count); };
  st.hooks.WxMapDisplay = [](Station& s, const std::string& choice) {
    if (choice == "Z") DrawNwsZones(s);
    else WxDisplaysMenu(s);
  };
  // Side files and tracks.
  st.hooks.FollowStation = FollowStation;
  st.hooks.LookupPointPosition = SubstitutePoint;
  st.map.callouts.OverlayFiles = LoadOverlay;
  st.map.callouts.MileMarkers = DrawMileMarkers;
  st.map.callouts.OtherPlots = OtherPlots;
  st.map.callouts.DrawOverlays = [](Station& s) {
    const MapState& m = s.map;
    if (m.CapGridMode == 2) return;
    const bool listed = m.MapSelection >= 0 && static_cast<size_t>(m.MapSelection) < m.MapCatalog.size();
    DrawCapGrid(s, listed ? m.MapCatalog[static_cast<size_t>(m.MapSelection)].range : m.MapRange);
  };
  st.ui.Actions["TrackReplay"] = ReplayHistory;
  st.ui.Actions["FileReplay"] = ReplayTrackFile;
}

}  // namespace tavro
