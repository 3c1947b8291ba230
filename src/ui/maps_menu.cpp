/*
 * Turns answers in the MAPS menu into changes of the map state and a code for the redraw they
 * need. MapsMenu asks the sub-menu questions and passes each answer to a handler, which updates
 * st.map and returns a RedrawAction; code 0 means nothing is left to do. CarryOutRedrawAction
 * later does the work for the code, so the choice and the drawing stay apart.
 */
#include "ui/maps_menu.h"

#include <utility>

#include "console/prompts.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/features_menu.h"
#include "map/grid_plots.h"
#include "map/map_file.h"
#include "map/map_labels.h"
#include "map/map_list.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/overlay_files.h"
#include "map/plot_station.h"
#include "map/plot_traffic.h"
#include "map/zoom.h"
#include "tx/status_lines.h"
#include "ui/dx_spots.h"

namespace tavro {

RedrawAction ShowMenu(Station& st, const std::string& answer) {
  MapState& m = st.map;
  switch (CharAt(answer, 1)) {
    case 'A': return {7, ""};
    case 'C':
      ShowPrefixMap(st);
      return {};
    case 'M':
      m.BordersMode = -1;
      m.OverlapFill = -1;
      return {6, ""};
    default: return {};
  }
}

// Borders are drawn for half the current range: a MapRange of 64 sets BorderRange to 32. Answers
// other than B, T and a blank go to OtherPlots, whose result is the redraw code.
RedrawAction PlotsMenu(Station& st, const std::string& answer) {
  MapState& m = st.map;
  const char c = CharAt(answer, 1);
  if (c == 'B') {
    m.BordersMode = -1;
    m.OverlapFill = 0;
    m.BorderRange = m.MapRange / 2;
    return {6, ""};
  }
  if (c == 'T') return {10, ""};
  if (c != ' ') return {OtherPlots(st, answer), ""};
  return {};
}

namespace {

// Names that do not fit above the bottom of the screen are left out.
void ListDirectory(Station& st, const std::string& pattern, int first_row) {
  int row = first_row;
  for (const std::string& name : st.platform.files->List(pattern)) {
    if (row > st.core.TextRows) break;
    WriteAt(st, row++, 1, name, 15);
  }
}

// Accepts exactly one character out of 3, 5, 7 and 9, which is also the index into SavedViews: "5"
// stores the centre and range in view 5. Another reply, such as "35", changes nothing.
RedrawAction SaveViewDigit(Station& st, const std::string& reply) {
  const char d = CharAt(reply, 1);
  if (reply.size() != 1 || Instr("3579", std::string(1, d)) == 0) return {};
  MapState& m = st.map;
  m.SavedViews[d - '0'] = SavedView{m.MapCenterLat, m.MapCenterLon, m.MapRange};
  return {};
}

}  // namespace

RedrawAction MapConfigMenu(Station& st, const std::string& answer, const std::string& reply) {
  MapState& m = st.map;
  Screen& s = *st.platform.screen;
  switch (CharAt(answer, 1)) {
    case 'B': {
      if (st.core.ScreenMode == 2) return {};
      const int comma = Instr(reply, ",");
      // The mask keeps colours within 0 to 15. "1,14" sets background 1 and foreground 14, and a
      // reply without a comma leaves the foreground as it is.
      m.TextBackground = IVal(reply) & 15;
      m.TextForeground = (comma ? IVal(Mid(reply, comma + 1)) : m.TextForeground) & 15;
      s.SetColour(m.TextForeground);
      return {};
    }
    case 'C': {
      const std::string ext = Trim(reply);
      // An empty or too long extension keeps the old one, but the list is loaded again either way.
      if (!ext.empty() && ext.size() <= 3) m.MapListExtension = UCase(ext);
      return {9, ""};
    }
    case 'D':
      s.Cls();
      WriteAt(st, 1, 1, "MAP DISTRO's LOADED:", 15);
      ListDirectory(st, "MAPS\\*.TXT", 5);
      return {};
    case 'L':
      s.Cls();
      ListDirectory(st, "MAPLISTS\\*.*", 1);
      return {};
    case 'S': return SaveViewDigit(st, reply);
    default: return {};
  }
}

namespace {

// Only asks the questions; MapConfigMenu applies the replies. The two colours are joined with a
// comma because it expects them in one string.
RedrawAction AskMapConfig(Station& st) {
  const std::string answer = AskMenu(st, "MAP-CONFIG: Background, ChangeMplist, Distros, ListMplists, Save");
  std::string reply;
  switch (CharAt(answer, 1)) {
    case 'B':
      if (st.core.ScreenMode == 2) break;
      reply = AskWithDefault(st, "BACKground Color", Str(st.map.TextBackground));
      reply += "," + AskWithDefault(st, "Forground", Str(st.map.TextForeground));
      break;
    case 'C':
      reply = AskWithDefault(st, " Enter MAPLIST extension (USA,EAS,WES,MID,CEN,SE,NW,etc)", "");
      break;
    case 'S':
      reply = AskWithDefault(st, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9", "");
      break;
    default: break;
  }
  return MapConfigMenu(st, answer, reply);
}

// Moves the centre by a fraction of the range, so a key press shifts the view equally at any zoom.
// With a MapRange of 60 the step is 2 in longitude and 1 in latitude. Longitude grows to the left,
// which is why Right subtracts.
RedrawAction PanKey(Station& st, char scan) {
  MapState& m = st.map;
  switch (scan) {
    case 'M': m.MapCenterLon -= m.MapRange / 30; break;  // Right
    case 'K': m.MapCenterLon += m.MapRange / 30; break;  // Left
    case 'H': m.MapCenterLat += m.MapRange / 60; break;  // Up
    case 'P': m.MapCenterLat -= m.MapRange / 60; break;  // Down
    default: return {};
  }
  return {1, ""};
}

}  // namespace

RedrawAction MapsMenu(Station& st, const std::string& key) {
  // Cursor keys arrive as a zero character followed by a scan code, and must be caught before the
  // letters because the scan codes are themselves letters such as H and M.
  if (key.size() == 2 && key[0] == '\0') return PanKey(st, key[1]);
  switch (CharAt(UCase(key), 1)) {
    case 'U': return {4, "I"};
    case 'D': return {4, "Q"};
    case 'H': return {4, "G"};
    case 'F':
      return {FeaturesMenu(st, AskMenu(st, "FEATURES: All, Brdrs, Calls, Dim, Headings, Labels, Roads, *RR, Water")), ""};
    case 'L': ToggleMapLock(st); return {};
    case 'C': return AskMapConfig(st);
    case 'M': return {DrawMileMarkers(st), ""};
    case 'O': return {LoadOverlay(st), ""};
    case 'S':
      return ShowMenu(st, AskMenu(st, "SHOW:  Alternate(Map under this one),  Calls,  Format(compressed), MapOverlaps"));
    case 'P':
      return PlotsMenu(st, AskMenu(st, "PLOTS:  Borders, CAPgrid, DF>, GdSQ, FixedPHG, Hops, PHG, RngRngs, Traffic"));
    default: return {};
  }
}

void CarryOutRedrawAction(Station& st, const RedrawAction& action) {
  MapState& m = st.map;
  switch (action.code) {
    case 1: SelectMapForView(st); break;
    case 2: PlotAllStations(st); break;
    case 3: DrawLabels(st); break;
    case 4:
      if (action.key == "I") Zoom(st, 2);
      if (action.key == "Q") Zoom(st, 0.5);
      if (action.key == "G") Zoom(st, 1);
      break;
    case 6: ShowMapMarks(st); break;
    case 7:
      // Swapping keeps the map being left as the previous one, so the same command brings it back.
      std::swap(m.MapSelection, m.PrevMapSelection);
      m.OverlayRedraw = 1;
      MakeResident(st, m.MapSelection);
      break;
    case 9:
      LoadMapList(st);
      ShowStatusLines(st);
      break;
    case 10:
      // The filter "none" applies just while the map is redrawn. It is emptied before the traffic
      // is plotted, whatever it held earlier.
      m.DisplayFilter = "none";
      SelectMapForView(st);
      m.DisplayFilter.clear();
      PlotTraffic(st);
      break;
    default: break;  // 8: the save was done by the menu itself
  }
}

}  // namespace tavro
