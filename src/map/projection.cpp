/*
 * Converts between positions and screen pixels with a flat scale around the map centre.
 * UpdateViewScale has to run after the range or the centre cosine changes, because Xval, Yval and
 * ScreenToMap read the scales it stores. Longitudes are west positive, so x grows as longitude
 * falls.
 */
#include "map/projection.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "map/map_state.h"

namespace tavro {

namespace {
constexpr double kFar = 20000;
constexpr double kDegPerRad = 57.296;
}  // namespace

double Xval(const Station& st, double lon) {
  const MapState& m = st.map;
  const double d = m.MapCenterLon - lon;
  // At a ratio of 2, d * MapScale is already 20000, the value returned for points beyond it.
  if (d / m.MapRange > 2) return kFar;
  if (d / m.MapRange < -2) return -kFar;
  return d * m.MapScale * m.LongitudeFactor + 320;
}

double Yval(const Station& st, double lat) {
  const MapState& m = st.map;
  const double d = m.MapCenterLat - lat;
  if (d / m.MapRange > 2) return kFar;
  if (d / m.MapRange < -2) return -kFar;
  return d * m.MapScale * st.core.VerticalScale + st.core.VerticalCentre;
}

GeoPoint ScreenToMap(const Station& st, double x, double y) {
  const MapState& m = st.map;
  GeoPoint g;
  g.lon = m.MapCenterLon - (x - 320) / (m.MapScale * m.LongitudeFactor);
  g.lat = m.MapCenterLat - (y - st.core.VerticalCentre) / (m.MapScale * st.core.VerticalScale);
  return g;
}

// With VerticalScale 1 and VerticalCentre 175, y 350 gives 61250 / 350 + 175 = 350 and x is
// unchanged. Nearer the horizon x closes in on 320. The clamp on y keeps the divisor from reaching
// zero at such scales.
ScreenPoint Perspective(const Station& st, double x, double y) {
  const double vfac = st.core.VerticalScale;
  const double ycen = st.core.VerticalCentre;
  y = std::min(y, 360.0);
  const double b = 700 * vfac;
  const double a = vfac * (b * 350) / 4;
  ScreenPoint p;
  p.y = a / (b - y) + ycen;
  p.x = 640 - p.y * (320 / ycen) + (p.y - ycen) * x / ycen;
  return p;
}

ScreenPoint ProjectPoint(const Station& st, double lat, double lon) {
  ScreenPoint p{Xval(st, lon), Yval(st, lat)};
  if (st.map.PerspectiveView) p = Perspective(st, p.x, p.y);
  return p;
}

int ScreenPixel(double v) {
  // Written as a negated test so that a value that is not a number is caught before lround.
  if (!(v > -30000)) return -30000;
  if (v > 30000) return 30000;
  return static_cast<int>(std::lround(v));
}

void UpdateViewScale(Station& st) {
  MapState& m = st.map;
  m.MapScale = 10000 / m.MapRange;
  m.LongitudeFactor = 1.3714 * m.CenterCos;
  m.CursorStep = m.MapScale * st.core.VerticalScale;
}

GeoPoint PointAlongBearing(const Station& st, double lat, double lon, double bearing, double miles) {
  GeoPoint g{lat, lon};
  // A bearing of 0 counts as none and returns the start point; due north has to be given as 360.
  if (bearing == 0) return g;
  const double d = std::min(miles, 8 * st.map.MapRange);
  const double angle = (90 - bearing) / 57.3;
  const double c = std::cos(lat / kDegPerRad);
  g.lat = lat + d * std::sin(angle) / 60;
  // West-positive longitudes: a move east lowers the longitude.
  if (std::fabs(c) > 1e-9) g.lon = lon - d * std::cos(angle) / (c * 60);
  return g;
}

}  // namespace tavro
