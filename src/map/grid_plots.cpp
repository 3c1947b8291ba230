/*
 * Draws the map's grid overlays: Maidenhead squares, and sectionals with quarter-degree cells.
 * DrawCapGrid reads the sectional records on first use, parses them at each drawing, and picks the
 * detail by map range, from outlines through grid lines to a fine lattice of points. CapGridMode
 * steers it: 0 automatic, 1 enabled, 2 disabled. OtherPlots sets that mode from a menu, and
 * DrawCapGridOverlay applies it to the current map.
 */
#include "map/grid_plots.h"

#include <cmath>
#include <vector>

#include "console/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/cursor.h"
#include "map/map_draw.h"
#include "map/map_labels.h"
#include "map/map_state.h"
#include "map/projection.h"

namespace tavro {

namespace {

// 4369 is 0x1111, one dot in every four.
constexpr uint16_t kDottedGrid = 4369;

struct Sectional {
  std::string name;
  double north = 0, west = 0, south = 0, east = 0;
  int columns = 0, rows = 0;
};

void LoadCapGrid(Station& st) {
  MapState& m = st.map;
  // Set before the read, so a failed one is not repeated at every drawing.
  m.CapGridLoaded = -1;
  std::string text;
  try {
    text = st.platform.files->Read("SYSTEM\\CAPGRID.dat");
  } catch (const PlatformError&) {
    return;  // no sectionals: the grid lines alone
  }
  size_t start = 0;
  while (start < text.size() && m.CapGridRecords.size() < 37) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // ParseSectional reads fields up to column 24, hence the width.
    if (!Trim(line).empty()) m.CapGridRecords.push_back(Fit(line, 24));
    start = end + 1;
  }
}

Sectional ParseSectional(const std::string& rec) {
  Sectional s;
  s.name = Mid(rec, 1, 6);
  s.north = Val(Mid(rec, 8, 5));
  s.west = Val(Mid(rec, 14, 5));
  s.columns = IVal(Mid(rec, 20, 2));
  s.rows = IVal(Mid(rec, 23, 2));
  // Cells are a quarter of a degree: 16 rows from 44 north end at 40, and 28 columns from 81 west
  // end at 74.
  s.south = s.north - s.rows * 0.25;
  s.east = s.west - s.columns * 0.25;
  return s;
}

bool Contains(const Sectional& s, double lat, double lon) {
  return lat < s.north && lat > s.south && lon < s.west && lon > s.east;
}

void OutlineSectional(Station& st, const Sectional& s) {
  const int x1 = ScreenPixel(Xval(st, s.west)), y1 = ScreenPixel(Yval(st, s.north));
  const int x2 = ScreenPixel(Xval(st, s.east)), y2 = ScreenPixel(Yval(st, s.south));
  st.platform.screen->Box(x1, y1, x2, y2, 14);
  DrawMapLabel(st, Xval(st, s.west), Yval(st, s.north), s.name, 1, 14);
}

bool OnScreen(double v, double size) { return v >= 0 && v <= size; }

// Lines every eighth of a degree from the whole degree nearest the centre
// outward, until both sides have left the screen; quarter degrees solid.
void GridLines(Station& st) {
  MapState& m = st.map;
  Screen& screen = *st.platform.screen;
  const double bottom = 350 * st.core.VerticalScale;
  // Above a range of 16 the eighth-degree lines get style 0 and are not drawn, but they still
  // count in the test that ends the loop.
  const uint16_t thin = m.MapRange <= 16 ? kDottedGrid : 0;
  const double w = std::floor(m.MapCenterLon), a = std::floor(m.MapCenterLat);
  for (int k = 0; k < 4000; ++k) {
    const uint16_t style = k % 2 == 0 ? 0xFFFF : thin;
    bool any = false;
    for (double lon : {w + k / 8.0, w - k / 8.0}) {
      const double x = Xval(st, lon);
      if (!OnScreen(x, 640)) continue;
      any = true;
      if (style) screen.Line(ScreenPixel(x), 0, ScreenPixel(x), ScreenPixel(bottom), 5, style);
    }
    for (double lat : {a + k / 8.0, a - k / 8.0}) {
      const double y = Yval(st, lat);
      if (!OnScreen(y, bottom)) continue;
      any = true;
      if (style) screen.Line(0, ScreenPixel(y), 640, ScreenPixel(y), 5, style);
    }
    // The whole degree to start from can itself be off the screen, so the search goes on for 16
    // degrees before an empty step may end it.
    if (!any && k > 16 * 8) break;
  }
}

void NumberCells(Station& st, const Sectional& s) {
  int n = 0;
  for (int i = 1; i <= s.rows; ++i)
    for (int j = 1; j <= s.columns; ++j) {
      // Numbers run west to east, row by row from the north, starting at 1; with 28 columns the
      // second row begins at 29. The label is placed at the cell's south-east corner.
      const std::string label = Right("  " + std::to_string(++n), 3);
      DrawMapLabel(st, Xval(st, s.west - j / 4.0), Yval(st, s.north - i / 4.0), label, 1, 5);
    }
}

void FineGrid(Station& st) {
  const MapState& m = st.map;
  const double b = std::floor(8 * m.MapCenterLat) / 8 + 0.15;
  const double l = std::floor(8 * m.MapCenterLon) / 8 + 0.15;
  for (int i = 0; i <= 42; ++i)
    for (int j = 0; j <= 35; ++j) {
      const double lat = b - i / 240.0 - 0.002083, lon = l - j / 200.0 - 0.0025;
      const double x = Xval(st, lon), y = Yval(st, lat);
      st.platform.screen->PSet(ScreenPixel(x), ScreenPixel(y), 14);
      // Letters cycle through A to Y and numbers through 0 to 29, starting at U24 for the first
      // point.
      if (m.MapRange < 2) DrawMapLabel(st, x, y, Chr(65 + (j + 20) % 25) + std::to_string((i + 24) % 30), 0, 5);
    }
}

}  // namespace

std::string MaidenheadLocator(double lat, double lon) {
  // Longitude counts west as positive, so 180 - lon measures eastward from the 180th meridian; the
  // added turns keep ordinary input to fmod from being negative. Latitude 40.5 and longitude 75.25
  // give e 104.75 and n 130.5, hence "FN20jm".
  const double e = std::fmod(180 - lon + 360 * 4, 360), n = std::fmod(lat + 90 + 180 * 4, 180);
  std::string loc;
  loc += static_cast<char>('A' + static_cast<int>(e / 20));
  loc += static_cast<char>('A' + static_cast<int>(n / 10));
  loc += static_cast<char>('0' + static_cast<int>(std::fmod(e, 20) / 2));
  loc += static_cast<char>('0' + static_cast<int>(std::fmod(n, 10)));
  loc += static_cast<char>('a' + static_cast<int>(std::fmod(e, 2) * 12));
  loc += static_cast<char>('a' + static_cast<int>(std::fmod(n, 1) * 24));
  return loc;
}

void DrawGridSquares(Station& st, bool draw) {
  MapState& m = st.map;
  if (draw && st.platform.screen) {
    // From a range of 600 on, whole fields of 20 by 10 degrees are drawn; below it, squares of 2
    // by 1.
    const double dlon = m.MapRange >= 600 ? 20 : 2, dlat = m.MapRange >= 600 ? 10 : 1;
    const GeoPoint nw = ScreenToMap(st, 0, 0), se = ScreenToMap(st, 639, 349);
    // Starts at the eastern edge, the smaller value, rounded down to a multiple of the spacing:
    // 73.4 starts at 72 with 2-degree squares.
    for (double lon = std::floor(se.lon / dlon) * dlon; lon <= nw.lon + dlon; lon += dlon) {
      const int x = ScreenPixel(Xval(st, lon));
      st.platform.screen->Line(x, 0, x, 349, 1);
    }
    for (double lat = std::floor(se.lat / dlat) * dlat; lat <= nw.lat + dlat; lat += dlat) {
      const int y = ScreenPixel(Yval(st, lat));
      st.platform.screen->Line(0, y, 639, y, 1);
    }
  }
  MapPrompt(st, "GS " + MaidenheadLocator(m.CursorLat, m.CursorLon), 10);
}

void DrawCapGrid(Station& st, double r) {
  MapState& m = st.map;
  if (!st.platform.screen || Left(st.core.DisplayMode, 3) != " MP") return;
  const bool enable = m.CapGridMode == 1;
  const bool close = r / 8 >= m.MapRange && m.MapRange <= 16;
  if (!enable && !close) return;
  if (!m.CapGridLoaded) LoadCapGrid(st);
  const Sectional* under = nullptr;
  std::vector<Sectional> sectionals;
  // The vector is filled completely before the next loop, since under points into it and further
  // growth would leave that pointer dangling.
  for (const std::string& rec : m.CapGridRecords) sectionals.push_back(ParseSectional(rec));
  for (const Sectional& s : sectionals) {
    if (Contains(s, m.CursorLat, m.CursorLon)) under = &s;
    if (enable && m.MapRange > 64) OutlineSectional(st, s);
  }
  if (close || (enable && m.MapRange <= 64)) GridLines(st);
  if (under) NumberCells(st, *under);
  if (m.MapRange <= 2) FineGrid(st);
}

int OtherPlots(Station& st, const std::string& answer) {
  MapState& m = st.map;
  const char c = CharAt(UCase(answer), 1);
  if (c == 'G') {
    DrawGridSquares(st, true);
  } else if (c == 'F' || c == 'P' || c == 'H') {
    // The coverage circles of every station: fixed, by PHG, or by hops.
    m.PlotMode = c == 'F' ? -1 : c == 'P' ? 99 : 98;
    return 2;
  } else if (c == 'R') {
    CentreToCursor(st, true);
  } else if (c == 'C') {
    const int k = Instr("AED", Left(AskMenu(st, "Automatic, Enable, Disable"), 1));
    if (k == 0) return 0;
    // A, E and D become 0, 1 and 2.
    m.CapGridMode = k - 1;
    if (m.CapGridMode != 2) DrawCapGrid(st, 64);
  }
  return 0;
}

void DrawCapGridOverlay(Station& st) {
  const MapState& m = st.map;
  if (m.CapGridMode == 2) return;
  const bool listed = m.MapSelection >= 0 && static_cast<size_t>(m.MapSelection) < m.MapCatalog.size();
  // Without a listed map r is the map range itself, and an eighth of a positive range never
  // reaches it, so the automatic grid stays away.
  DrawCapGrid(st, listed ? m.MapCatalog[static_cast<size_t>(m.MapSelection)].range : m.MapRange);
}

}  // namespace tavro
