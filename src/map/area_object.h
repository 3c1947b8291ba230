// Area objects: boxes, circles, lines and triangles carried in an object's
// course and speed fields (symbol "\l").
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

struct AreaObject {
  int type = 0;         // 0 circle, 5 filled, 1 line, 6 line east, 3 triangle, 8 filled, 4 box, 9 filled
  int colour = 0;
  int corner_x = 0;     // screen point of the corner
  int corner_y = 0;
  double band = 0;      // half-width of a line's band in pixels, 0 none
  // The kind text handed to DrawSymbol: type digit, then the band.
  std::string Kind() const;
};

// The area of a station line, its corner projected through the view.
AreaObject ParseAreaObject(const Station& st, std::string_view line, double lat, double lon);

// Draws the area from its kind text, corner (kx, ky) and position (px, py).
void DrawAreaShape(Station& st, std::string_view kind, int kx, int ky, int px, int py, int colour);

}  // namespace tavro
