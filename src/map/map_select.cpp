#include "map/map_select.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/features_menu.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_labels.h"
#include "map/map_list.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map/zoom.h"
#include "tx/status_lines.h"
#include "console/prompts.h"

namespace tavro {

namespace {

int BorderColour(double b) {
  int k = b > 0 ? 9 + static_cast<int>(std::floor(std::log2(b) + 0.00001)) : 9;
  k = std::max(k, 9);
  if (k > 15) k -= 7;
  return k;
}

void CentreMark(Station& st, const ScreenPoint& p, double b, double r) {
  if (!(b / 2 < r && r < 2 * b)) return;
  Screen& s = *st.platform.screen;
  s.SetLastPoint(ScreenPixel(p.x), ScreenPixel(p.y));
  s.SetDrawColour(b >= r ? 14 : 15);
  s.Draw("l3r6l3u3d6");
}

void BorderOfEntry(Station& st, const MapCatalogEntry& e, const ScreenPoint& p, bool fill) {
  MapState& m = st.map;
  const double b = e.range, r = m.MapRange;
  m.BorderRange = std::min(std::max(m.BorderRange, 0.5), r);
  const double h = b * m.MapScale / 60 * st.core.VerticalScale;
  const double w = b * m.MapScale / 60 * 1.8;
  const int k = BorderColour(b);
  if (b <= m.BorderRange) return;
  const auto px = ScreenPixel;
  Screen& s = *st.platform.screen;
  if (b >= 4096 || !fill) {
    const int colour = b > 2 * m.BorderRange ? 0 : k;
    s.Box(px(p.x - w), px(p.y - h), px(p.x + w), px(p.y + h), colour);
  } else {
    s.FillBox(px(p.x - w), px(p.y - h), px(p.x + w), px(p.y + h), k);
  }
  if (b > m.MapRange / 4) DrawMapLabel(st, p.x + w, p.y + h, Trim(e.name), 0, k);
}

void MarksPass(Station& st, bool fill) {
  MapState& m = st.map;
  for (int i = 1; i <= m.MapCatalogCount; ++i) {
    const MapCatalogEntry& e = m.MapCatalog[i];
    const ScreenPoint p{Xval(st, e.longitude), Yval(st, e.latitude)};
    CentreMark(st, p, e.range, m.MapRange);
    if (m.BordersMode) BorderOfEntry(st, e, p, fill);
  }
}

void ShowBordersNotice(Station& st) {
  const MapState& m = st.map;
  const int row = st.core.TextRows - 1;
  WriteAt(st, row, 1,
          " Showing BORDERS of all MAPS in MAPLIST." + m.MapListExtension + " file with ranges of about" +
              Str(std::floor(m.BorderRange)) + "mi.",
          14);
  MapPrompt(st, " Use SPACE BAR to cancel, ']' to see smaller maps and '[' to see larger maps.", 14);
  FrameRows(st, row, row + 1, 0, 639, 14);
}

}  // namespace

int FitMapForView(Station& st) {
  MapState& m = st.map;
  const double c = std::cos(m.MapCenterLat / 57.296);
  m.CenterCos = c;
  int choice = 1, previous = 1;
  for (int i = 1; i <= m.MapCatalogCount; ++i) {
    const MapCatalogEntry& e = m.MapCatalog[i];
    if (std::fabs(m.MapCenterLon - e.longitude) * 45 * c + m.MapRange < e.range &&
        std::fabs(m.MapCenterLat - e.latitude) * 60 + m.MapRange < e.range) {
      previous = choice;
      choice = i;
    }
  }
  m.MapSelection = choice;
  m.PrevMapSelection = previous;
  return choice;
}

void SelectMapForView(Station& st) {
  MapState& m = st.map;
  if (m.MapLock != -1) {
    m.CenterCos = std::cos(m.MapCenterLat / 57.296);
    ClampRange(st);
    DrawMapScreen(st);
    return;
  }
  if (m.JustWxAlways) m.DisplayFilter = "DoW";
  MakeResident(st, FitMapForView(st));
}

void ShowMapMarks(Station& st) {
  MapState& m = st.map;
  if (m.PerspectiveView) return;
  if (m.OverlapFill) MarksPass(st, true);
  MarksPass(st, false);
  if (m.BordersMode) ShowBordersNotice(st);
}

RedrawAction ShowMenu(Station& st, const std::string& answer) {
  MapState& m = st.map;
  switch (CharAt(answer, 1)) {
    case 'A': return {7, ""};
    case 'C':
      if (m.callouts.ShowPrefixMap) m.callouts.ShowPrefixMap(st);
      return {};
    case 'M':
      m.BordersMode = -1;
      m.OverlapFill = -1;
      return {6, ""};
    default: return {};
  }
}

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
  if (c != ' ' && m.callouts.OtherPlots) return {m.callouts.OtherPlots(st, answer), ""};
  return {};
}

namespace {

void ListDirectory(Station& st, const std::string& pattern, int first_row) {
  int row = first_row;
  for (const std::string& name : st.platform.files->List(pattern)) {
    if (row > st.core.TextRows) break;
    WriteAt(st, row++, 1, name, 15);
  }
}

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
      m.TextBackground = IVal(reply) & 15;
      m.TextForeground = (comma ? IVal(Mid(reply, comma + 1)) : m.TextForeground) & 15;
      s.SetColour(m.TextForeground);
      return {};
    }
    case 'C': {
      const std::string ext = Trim(reply);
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
  if (key.size() == 2 && key[0] == '\0') return PanKey(st, key[1]);
  MapState& m = st.map;
  switch (CharAt(UCase(key), 1)) {
    case 'U': return {4, "I"};
    case 'D': return {4, "Q"};
    case 'H': return {4, "G"};
    case 'F':
      return {FeaturesMenu(st, AskMenu(st, "FEATURES: All, Brdrs, Calls, Dim, Headings, Labels, Roads, *RR, Water")), ""};
    case 'L': ToggleMapLock(st); return {};
    case 'C': return AskMapConfig(st);
    case 'M': return {m.callouts.MileMarkers ? m.callouts.MileMarkers(st) : 0, ""};
    case 'O': return {m.callouts.OverlayFiles ? m.callouts.OverlayFiles(st) : 0, ""};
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
    case 2:
      if (m.callouts.PlotAllStations) m.callouts.PlotAllStations(st);
      break;
    case 3: DrawLabels(st); break;
    case 4:
      if (action.key == "I") Zoom(st, 2);
      if (action.key == "Q") Zoom(st, 0.5);
      if (action.key == "G") Zoom(st, 1);
      break;
    case 6: ShowMapMarks(st); break;
    case 7:
      std::swap(m.MapSelection, m.PrevMapSelection);
      m.OverlayRedraw = 1;
      MakeResident(st, m.MapSelection);
      break;
    case 9:
      LoadMapList(st);
      ShowStatusLines(st);
      break;
    case 10:
      m.DisplayFilter = "none";
      SelectMapForView(st);
      m.DisplayFilter.clear();
      if (m.callouts.PlotTraffic) m.callouts.PlotTraffic(st);
      break;
    default: break;  // 8: the save was done by the menu itself
  }
}

void RecallView(Station& st, int digit) {
  if (digit < 1 || digit > 9 || digit % 2 == 0) return;
  MapState& m = st.map;
  const SavedView& v = m.SavedViews[digit];
  if (v.lat != 0) {
    m.MapCenterLat = v.lat;
    m.MapCenterLon = v.lon;
    m.MapRange = v.range;
  } else {
    m.MapRange = std::floor(std::pow(2.0, (9 - digit) * 3 / 2.0 + 1));
    m.MapCenterLat = m.CursorLat;
    m.MapCenterLon = m.CursorLon;
  }
  SelectMapForView(st);
}

void RestoreHomeView(Station& st) {
  MapState& m = st.map;
  m.MapCenterLat = m.HomeLat;
  m.MapCenterLon = m.HomeLon;
  m.MapRange = m.HomeRange;
  SelectMapForView(st);
}

void BorderRangeKey(Station& st, char key) {
  MapState& m = st.map;
  if (key == '[') m.BorderRange *= 2;
  else if (key == ']') m.BorderRange /= 2;
  else return;
  if (m.BordersMode) ShowMapMarks(st);
  else SelectMapForView(st);
}

void LeaveBordersMode(Station& st) {
  MapState& m = st.map;
  m.BordersMode = 0;
  m.OverlapFill = 0;
  m.BorderRange = m.MapRange;
}

void ToggleMapLock(Station& st) {
  MapState& m = st.map;
  if (m.MapLock == -1) {
    m.MapLock = m.CurrentMapSlot;
    DrawLockFrame(st, 15);
  } else {
    m.MapLock = -1;
    DrawLockFrame(st, 0);
  }
}

void RedrawMap(Station& st) {
  st.core.DisplayMode = " MP";
  SelectMapForView(st);
}

void CentreMapOn(Station& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  const LinePosition p = ParseLinePosition(st.table.StationLine[static_cast<size_t>(slot)]);
  st.map.MapCenterLat = p.lat;
  st.map.MapCenterLon = p.lon;
  RedrawMap(st);
}

}  // namespace tavro
