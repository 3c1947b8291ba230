// Latitude and longitude to screen pixels and back, through the current view.
#pragma once

namespace tavro {

struct Station;

struct ScreenPoint {
  double x = 0;
  double y = 0;
};

struct GeoPoint {
  double lat = 0;
  double lon = 0;  // west positive
};

// Screen x of a longitude; +-20000 for points far off the view.
double Xval(const Station& st, double lon);
// Screen y of a latitude; +-20000 for points far off the view.
double Yval(const Station& st, double lat);
// Inverse of Xval/Yval (no far-point test), for the mouse.
GeoPoint ScreenToMap(const Station& st, double x, double y);
// The perspective view: bottom edge fixed, horizon at the vertical centre.
ScreenPoint Perspective(const Station& st, double x, double y);
// Xval/Yval, then the perspective transform when that view is on.
ScreenPoint ProjectPoint(const Station& st, double lat, double lon);
// A projected coordinate as a pixel for the drawing calls: rounded and held
// within +-30000 (a value that is not a number counts as far off).
int ScreenPixel(double v);
// Recomputes MapScale, LongitudeFactor and CursorStep from the view.
void UpdateViewScale(Station& st);
// The point `miles` nautical miles from (lat, lon) along `bearing`, on the
// flat approximation used for short lines; the distance is capped at
// 8 x MapRange.
GeoPoint PointAlongBearing(const Station& st, double lat, double lon, double bearing, double miles);

}  // namespace tavro
