/*
 * Moves the map view and the hooked station in answer to keys. Zooming, fitting and centring
 * change the centre or range in MapState and then call SelectMapForView to show the result.
 * Stepping and hooking leave the centre alone and set HookedSlot instead. Slots run from 0 to
 * StationCount inclusive, so StationCount is the last index and not the number of rows.
 */
#include "map/zoom.h"

#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/cursor.h"
#include "map/hooked_readout.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/plot_station.h"

namespace tavro {

namespace {

// The position of a row; none for a row the table does not have.
LinePosition RowPosition(const Station& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return {};
  return ParseLinePosition(st.table.StationLine[slot]);
}

}  // namespace

double ZoomFactorOfKey(const std::string& key) {
  // Extended keys arrive as two characters, a zero and then the key code; an ordinary
  // one-character key gives 0.
  if (key.size() != 2 || key[0] != '\0') return 0;
  switch (static_cast<unsigned char>(key[1])) {
    case 73: return 2;       // PgUp
    case 81: return 0.5;     // PgDn
    case 132: return 8;      // Ctrl-PgUp
    case 118:                // Ctrl-PgDn
    case 'V': return 0.125;  // the same after upper-casing
    case 71: return 1;       // Home
    default: return 0;
  }
}

void Zoom(Station& st, double factor) {
  MapState& m = st.map;
  // A factor of 2 doubles the range and so shows more; Home's factor of 1 only moves the centre to
  // the cursor.
  m.MapRange *= factor;
  m.BorderRange *= factor;
  m.MapCenterLat = m.CursorLat;
  m.MapCenterLon = m.CursorLon;
  m.RegionalAdvisory = SuggestRegionalList(st, m.CursorLat, m.CursorLon);
  SelectMapForView(st);
}

bool ZoomKey(Station& st, const std::string& key) {
  const double f = ZoomFactorOfKey(key);
  if (f == 0) return false;
  Zoom(st, f);
  return true;
}

namespace {

bool PlotInView(Station& st, int slot) { return PlotStation(st, 0, slot, "", 0, 0); }

// Going past either end continues at the other; count itself is a valid index.
int Wrap(int index, int count) {
  if (index > count) return 0;
  if (index < 0) return count;
  return index;
}

}  // namespace

int StepStation(Station& st, char key) {
  MapState& m = st.map;
  const int count = st.table.StationCount;
  const bool forward = key == '+' || key == '>' || key == '.';
  const bool skip_hidden = key != '+' && key != '-';
  const int dir = forward ? 1 : -1;
  m.StepIndex = Wrap(m.StepIndex + dir, count);
  bool in_view = PlotInView(st, m.StepIndex);
  // With the step already taken, count more tries visit each slot once, so the search ends even
  // when no station is in view. "+" and "-" take a single step whatever it finds.
  for (int tries = 0; !in_view && skip_hidden && tries < count; ++tries) {
    m.StepIndex = Wrap(m.StepIndex + dir, count);
    in_view = PlotInView(st, m.StepIndex);
  }
  const LinePosition pos = RowPosition(st, m.StepIndex);
  st.core.HookedSlot = m.StepIndex;
  SetCursor(st, pos.lat, pos.lon);
  if (!in_view)
    MapPrompt(st, " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ", 14);
  return m.StepIndex;
}

void FitAllStations(Station& st) {
  double max_lat = -90, max_lon = -180, min_lat = 90, min_lon = 180;
  bool any = false;
  for (int i = 0; i <= st.table.StationCount; ++i) {
    const LinePosition p = RowPosition(st, i);
    // A zero coordinate stands for no position and would stretch the box towards the equator or
    // the zero meridian.
    if (p.lat == 0 || p.lon == 0) continue;
    any = true;
    max_lat = std::max(max_lat, p.lat), min_lat = std::min(min_lat, p.lat);
    max_lon = std::max(max_lon, p.lon), min_lon = std::min(min_lon, p.lon);
  }
  // Without a single position there is no box to fit.
  if (!any || st.table.StationCount < 2) return;
  MapState& m = st.map;
  const double hl = (max_lat - min_lat) / 2, hn = (max_lon - min_lon) / 2;
  m.MapCenterLat = min_lat + hl;
  m.MapCenterLon = min_lon + hn;
  const double r = hl * 1.3 >= hn ? 1 + hl * 60 : hn * 36 + 1;
  // The next power of two above r: a half height and half width of 0.5 give r = 31 and a range of
  // 32, while r = 32 gives 64.
  m.MapRange = std::pow(2.0, std::floor(std::log2(r)) + 1);
  // While dozing the new view is stored but not drawn.
  if (!st.core.Dozing) SelectMapForView(st);
}

void CentreOnStation(Station& st, int slot) {
  const LinePosition p = RowPosition(st, slot);
  if (p.lat == 0 || p.lon == 0) return;
  st.map.MapCenterLat = st.map.CursorLat = p.lat;
  st.map.MapCenterLon = st.map.CursorLon = p.lon;
  SelectMapForView(st);
}

int HookNearest(Station& st) {
  MapState& m = st.map;
  double best = 360;
  int nearest = 0;
  for (int i = st.table.StationCount; i >= 0; --i) {
    const LinePosition p = RowPosition(st, i);
    // The distance is the sum of both differences in degrees, not a true distance. The scan runs
    // downwards with a strict comparison, so of equally near stations the highest slot wins.
    const double d = std::fabs(p.lat - m.CursorLat) + std::fabs(p.lon - m.CursorLon);
    if (d < best) best = d, nearest = i;
  }
  if (nearest != st.core.HookedSlot) {
    st.core.HookedSlot = nearest;
  } else {
    // A second hit on the hooked station releases it and also ends the alarm watch.
    st.core.HookedSlot = -1;
    st.core.AlarmSlot = -1;
  }
  ShowHooked(st, nearest);
  return nearest;
}

}  // namespace tavro
