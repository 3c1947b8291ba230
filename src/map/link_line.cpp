/*
 * Projects the positions of two stations and joins them with a line, or circles the first when the
 * pair cannot be joined.
 */
#include "map/link_line.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "map/projection.h"

namespace tavro {

namespace {
}  // namespace

void DrawLinkLine(Station& st, int slot_a, int slot_b) {
  const int rows = static_cast<int>(st.table.StationLine.size());
  if (slot_a <= 0 || slot_b <= 0 || slot_a >= rows || slot_b >= rows || !st.platform.screen) return;
  LinePosition a = ParseLinePosition(st.table.StationLine[slot_a]);
  LinePosition b = ParseLinePosition(st.table.StationLine[slot_b]);
  ScreenPoint pa = ProjectPoint(st, a.lat, a.lon);
  Screen& s = *st.platform.screen;
  // Latitudes are rounded to whole degrees for this test: 0.4 counts as none, 0.5 rounds to 1 and
  // counts.
  if (std::lround(a.lat) != 0 && std::lround(b.lat) != 0) {
    ScreenPoint pb = ProjectPoint(st, b.lat, b.lon);
    s.Line(ScreenPixel(pa.x), ScreenPixel(pa.y), ScreenPixel(pb.x), ScreenPixel(pb.y), 15);
  } else {
    s.Circle(pa.x, pa.y, 15, 15);
  }
}

}  // namespace tavro
