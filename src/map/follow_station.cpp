/*
 * Moves the view after a tracked station, and replaces short coded positions from a table read on
 * first use.
 */
#include "map/follow_station.h"

#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"

namespace tavro {

namespace {

constexpr double kDegree = 3.14159265358979 / 180;

double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

void LoadPointsTable(Station& st) {
  MapState& m = st.map;
  // Set before the reading, so a missing or unreadable file is not tried again.
  m.PointsTableLoaded = -1;
  Files* files = st.platform.files;
  if (!files || !files->Exists("POINTS.TBL")) return;
  std::string text;
  try {
    text = files->Read("POINTS.TBL");
  } catch (const PlatformError&) {
    return;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Shorter lines could not fill the longitude that SubstitutePoint takes from columns 32 to 40.
    if (line.size() >= 40) m.PointsTable.push_back(line);
    start = end + 1;
  }
}

}  // namespace

bool FollowStation(Station& st, double lat, double lon) {
  MapState& m = st.map;
  if (std::fabs(m.MapCenterLon - lon) >= 1) return false;
  const double b = m.MapRange / (std::cos(m.MapCenterLat * kDegree) * 50);
  const double h = 0.7 * m.MapRange / 50;
  bool moved = false;
  if (std::fabs(m.MapCenterLon - lon) > b) {
    // The centre jumps past the station, leaving room ahead of it: with centre 80, station 79.1
    // and b 0.5 the new centre is 78.7.
    m.MapCenterLon = lon - 0.8 * b * Sign(m.MapCenterLon - lon);
    moved = true;
  }
  if (std::fabs(m.MapCenterLat - lat) > h) {
    m.MapCenterLat = lat - 0.8 * h * Sign(m.MapCenterLat - lat);
    moved = true;
  }
  return moved;
}

void SubstitutePoint(Station& st) {
  std::string& line = st.core.PrevLine;
  if (MidView(line, 19, 4) != "4000") return;
  if (!st.map.PointsTableLoaded) LoadPointsTable(st);
  // The key is the first latitude decimal and both longitude decimals: "4000.12N" with "04000.34W"
  // looks up "134". The first matching entry wins, and without one the line stays as it is.
  const std::string key = Column(line, 24, 1) + Column(line, 34, 2);
  for (const std::string& entry : st.map.PointsTable) {
    if (Left(entry, 3) != key) continue;
    SetMid(line, 19, Mid(entry, 23, 8));
    SetMid(line, 28, Mid(entry, 32, 9));
    return;
  }
}

}  // namespace tavro
