/*
 * Decodes an area object from a station line and draws it. ParseAreaObject takes type, colour and
 * corner offsets out of the course and speed digits; Kind packs type and band into a short text,
 * which DrawAreaShape unpacks again. The corner and band are in screen pixels, so they hold only
 * for the view they were parsed under.
 */
#include "map/area_object.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "map/projection.h"

namespace tavro {

namespace {

constexpr uint16_t kDotted = 255;


// Outlines a rectangle around the line by shifting both ends along its unit normal, band pixels to
// either side. A line of no length has no normal and is left out before the division.
void DrawBand(Screen& s, int kx, int ky, int px, int py, double band, int colour) {
  double dx = px - kx, dy = py - ky;
  double len = std::hypot(dx, dy);
  if (len <= 0) return;
  double nx = -dy / len * band, ny = dx / len * band;
  int ax = ScreenPixel(kx + nx), ay = ScreenPixel(ky + ny), bx = ScreenPixel(px + nx), by = ScreenPixel(py + ny);
  int cx = ScreenPixel(px - nx), cy = ScreenPixel(py - ny), ex = ScreenPixel(kx - nx), ey = ScreenPixel(ky - ny);
  s.Line(ax, ay, bx, by, colour, kDotted);
  s.Line(bx, by, cx, cy, colour, kDotted);
  s.Line(cx, cy, ex, ey, colour, kDotted);
  s.Line(ex, ey, ax, ay, colour, kDotted);
}

}  // namespace

std::string AreaObject::Kind() const {
  std::string kind = NumText(type);
  if (band > 0) kind += " " + NumText(band);
  return kind;
}

AreaObject ParseAreaObject(const Station& st, std::string_view line, double lat, double lon) {
  AreaObject area;
  int course = IVal(Mid(line, 38, 3));
  int speed = IVal(Mid(line, 42, 3));
  if (CharAt(line, 41) == '1') speed += 1000;
  // Course 630 with speed 1215 gives type 6, y 30, colour 12 and x 15, so the corner lies 0.6
  // degrees north and 0.15 degrees east.
  area.type = course / 100;
  int y = course - 100 * area.type;
  area.colour = speed / 100;
  int x = speed - 100 * area.colour;
  double dlon = x * x / 1500.0;
  double corner_lon = area.type == 6 ? lon - dlon : lon + dlon;
  area.corner_x = ScreenPixel(Xval(st, corner_lon));
  area.corner_y = ScreenPixel(Yval(st, lat + y * y / 1500.0));
  int open = Instr(line, "{", 46);
  int close = open ? Instr(line, "}", open + 1) : 0;
  if (open && close > open + 1 && st.map.MapRange > 0) {
    double w = Val(Mid(line, open + 1, close - open - 1));
    // A width of 5 at a map range of 91 gives a band of 10 pixels.
    if (w > 0) area.band = w * 182 / st.map.MapRange;
  }
  return area;
}

void DrawAreaShape(Station& st, std::string_view kind, int kx, int ky, int px, int py, int colour) {
  if (kind.empty()) return;  // no area data to draw from
  Screen& s = *st.platform.screen;
  int type = IVal(Left(kind, 1));
  double band = Val(Mid(kind, 2));
  switch (type) {
    case 0:
    case 5:
      s.Circle(px, py, std::abs(kx - px), colour);
      if (type == 5) s.Paint(px, py, colour, colour);
      break;
    case 1:
    case 6:
    case 3:
    case 8:
      s.Line(kx, ky, px, py, colour);
      if (type == 3 || type == 8) {
        s.Line(kx, ky, 2 * kx - px, py, colour);
        // With (kx, ky) at (100, 50) and (px, py) at (120, 90), the base runs from x 80 to 120 and
        // the fill starts at (100, 70), inside the outline drawn first.
        s.Line(2 * kx - px, py, px, py, colour);
        if (type == 8) s.Paint(kx, py - (py - ky) / 2, colour, colour);
      }
      break;
    case 4: s.Box(kx, ky, px, py, colour); break;
    case 9: s.FillBox(kx, ky, px, py, colour); break;
    default: break;
  }
  if (band > 0) DrawBand(s, kx, ky, px, py, band, colour);
}

}  // namespace tavro
