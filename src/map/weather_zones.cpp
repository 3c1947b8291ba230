/*
 * Draws weather over the current map: filled discs for alerted zones, outlined circles for zones
 * read from a file, and a grid of interpolated wind lines. Alerts go from the traffic rows through
 * CommaField, which cuts out zone names, to DrawZoneDiscs, which matches them against the labels
 * of the current map slot. The drawing routines use the projection and scale of the view as it
 * stands, so the view must be set before they run. WxDisplaysMenu either draws over the present
 * map or changes a switch and has the map selected again.
 */
#include "map/weather_zones.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "platform/error.h"

namespace tavro {

namespace {

// Triples of an alert code and its two-digit colour: "?" stands at position 4, so its colour is
// the 06 at position 5.
const std::string kSeverity = "!04?06+02*05=01-00";
const std::string kWindSymbols = "$(*:<@QT_egptw{W";
constexpr int kAlertFields = 7;

MapSlot& Slot(Station& st) { return st.map.Slots[static_cast<size_t>(std::clamp(st.map.CurrentMapSlot, 0, 2))]; }

void Disc(Station& st, const MapLabel& label, int colour) {
  Screen* s = st.platform.screen;
  if (!s) return;
  const double x = Xval(st, label.lon), y = Yval(st, label.lat);
  // The threshold serves as a diameter in map units, scaled to pixels here.
  const double radius = label.threshold / 2 * st.map.MapScale / 51;
  if (std::fabs(x) > 32000 || std::fabs(y) > 32000 || radius <= 0 || radius > 32000) return;
  s->Circle(x, y, radius, colour);
  // The fill starts at the centre, so a disc centred off the screen stays an outline.
  if (st.core.ScreenMode != 2 && x >= 0 && x < Screen::kWidth && y >= 0 && y < s->Height())
    s->Paint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), colour, colour);
}

struct WindStation {
  double x, y, length, angle;
};

// Collects at most a quarter of the table's capacity, starting with row 0; rows past that limit
// have no influence on the field.
std::vector<WindStation> WindStations(Station& st) {
  std::vector<WindStation> out;
  const size_t capacity = static_cast<size_t>(std::lround(st.table.StationCapacity / 4.0));
  for (int i = 0; i <= st.table.StationCount && out.size() < capacity; ++i) {
    const std::string& row = st.table.StationLine[static_cast<size_t>(i)];
    if (Instr(kWindSymbols, std::string(1, CharAt(row, 37))) == 0) continue;
    const LinePosition p = ParseLinePosition(row);
    const double speed = Val(MidView(row, 42, 3)), course = Val(MidView(row, 38, 3));
    // The length grows with the logarithm: speed 10 gives 9 * ln 12, about 22 pixels. A calm
    // station gets length 0 but stays in the list, so it shortens the lines near it. The angle
    // turns a compass course into radians: course 90 becomes 0, pointing right.
    out.push_back({Xval(st, p.lon), Yval(st, p.lat), speed != 0 ? 9 * std::log(speed + 2) : 0, (90 - course) / 57.3});
  }
  return out;
}

}  // namespace

// Without a further comma the position stays put, so another call returns the last field again. In
// "AB,CD{12" the first call gives AB and moves to 4, the second gives CD.
std::string CommaField(std::string_view text, int& position) {
  int end = static_cast<int>(text.size());
  const int brace = Instr(text, "{", std::max(1, end - 6));
  if (brace > 0) end = brace - 1;
  const int start = position;
  const int comma = Instr(text, ",", std::max(1, position));
  if (comma > 0) {
    position = comma + 1;
    end = comma - 1;
  }
  return start > end ? std::string() : Mid(text, start, end - start + 1);
}

void DrawZoneDiscs(Station& st, int start, int length, std::string zone, int colour, int label_count) {
  // A whole-state zone such as "XY_STATE" is cut to "XY_", which matches every label beginning so.
  if (Mid(zone, 4, 5) == "STATE") {
    zone = Left(zone, 3);
    length = 3;
  }
  // The reverse case: a label for the whole state is drawn for any single zone of that state.
  const std::string whole = Left(zone, 3) + "STATE";
  MapSlot& slot = Slot(st);
  const int count = std::min(label_count, static_cast<int>(slot.Labels.size()) - 1);
  for (int i = 1; i <= count; ++i) {
    const MapLabel& label = slot.Labels[static_cast<size_t>(i)];
    if (Mid(label.text, start, length) == zone || Left(label.text, 8) == whole) Disc(st, label, colour);
  }
}

void DrawAlertZones(Station& st, int label_count) {
  const std::vector<std::string>& rows = st.table.TrafficLines;
  const int capacity = std::min(st.core.MessageCapacity, static_cast<int>(rows.size()) - 1);
  if (capacity < 1) return;
  int r = std::clamp(st.table.TrafficIndex, 0, capacity);
  for (int k = 0; k < capacity; ++k) {
    // Starts after TrafficIndex and wraps to 1, so that row is drawn last, over the others: index
    // 3 of 5 gives 4, 5, 1, 2, 3.
    r = r + 1 > capacity ? 1 : r + 1;
    const std::string& row = rows[static_cast<size_t>(r)];
    const char code = CharAt(row, 12);
    const int at = code == ' ' || code == ':' ? 0 : Instr(kSeverity, std::string(1, code));
    // A digit found inside kSeverity is a colour, not a code, hence the test for multiples of
    // three. Rows whose stamp is not later than the local one have run out; the stamps compare as
    // text.
    if (at == 0 || (at - 1) % 3 != 0 || Mid(row, 13, 6) <= st.core.LocalStamp) continue;
    const int colour = IVal(Mid(kSeverity, at + 1, 2));
    int position = 13;
    for (int f = 0; f < kAlertFields; ++f) {
      // The row is blank-padded: the last field ends at its text.
      const std::string field = RTrim(CommaField(row, position));
      if (CharAt(field, 3) == '_') DrawZoneDiscs(st, 1, static_cast<int>(field.size()), field, colour, label_count);
    }
  }
}

void DrawWindField(Station& st) {
  Screen* s = st.platform.screen;
  if (!s) return;
  const std::vector<WindStation> stations = WindStations(st);
  const double c = st.map.CenterCos != 0 ? st.map.CenterCos : 1;
  for (int y = 16; y <= 316; y += 24) {
    for (int x = 20; x <= 640; x += 30) {
      double w = 0, u = 0, v = 0;
      for (const WindStation& ws : stations) {
        // A station on a grid point would weigh infinitely: it counts as a pixel away.
        const double d = std::max(1.0, (x - ws.x) * (x - ws.x) + (y - ws.y) * (y - ws.y));
        // Weights are the inverse squared distance, and u / w and v / w below are weighted means.
        // With a single station each grid point therefore shows that station's own vector.
        w += 1 / d;
        u += std::cos(ws.angle) * ws.length / c / d;
        v -= std::sin(ws.angle) * ws.length / d;
      }
      if (w != 0) s->Line(x, y, static_cast<int>(std::lround(x + u / w)), static_cast<int>(std::lround(y + v / w)), 7);
      s->Circle(x, y, 1, 9);
    }
  }
}

void DrawNwsZones(Station& st) {
  Screen* s = st.platform.screen;
  if (!s || !st.platform.files) return;
  std::string text;
  try {
    text = st.platform.files->Read("NWSzones.txt");
  } catch (const PlatformError&) {
    return;
  }
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    const std::string line = text.substr(from, to - from);
    from = to + 1;
    int pos = 1;
    CommaField(line, pos);
    // The declarators are evaluated from left to right, which keeps the fields in file order; the
    // call before them skips the name.
    const double lat = Val(CommaField(line, pos)), lon = Val(CommaField(line, pos)), radius = Val(CommaField(line, pos));
    const double x = Xval(st, lon), y = Yval(st, lat), r = radius * st.map.MapScale / 51;
    if (std::fabs(x) < 32000 && std::fabs(y) < 32000 && r > 0 && r < 32000) s->Circle(x, y, r, 15);
  }
}

void WxDisplaysMenu(Station& st) {
  const std::string a = Left(AskMenu(st, "WX DISPLAYS:  JustWXalways, No-countys, Show-countys, Winds"), 1);
  if (a == "S") {
    DrawZoneDiscs(st, 3, 1, "_", 5, Slot(st).LabelCount);
    return;
  }
  if (a == "W") {
    DrawWindField(st);
    return;
  }
  if (a == "J") Toggle(st.map.JustWxAlways);
  if (a == "N") Toggle(st.map.CountyAlerts);
  SelectMapForView(st);
}

}  // namespace tavro
