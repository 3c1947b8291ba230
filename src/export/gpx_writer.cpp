/*
 * Writes tracks as GPX text, one trk with a single segment for each track and one trkpt for each
 * point. Values that are NaN are left out rather than written as zero, and the units are converted
 * to metres and metres per second.
 */
#include "export/gpx_writer.h"

#include <cmath>

#include "export/xml_writer.h"

namespace tavro {

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

bool Known(double v) { return !std::isnan(v); }

// The child elements follow the sequence the GPX schema prescribes, so they must not be reordered.
// The time has to be known; TrackSet admits no point without one.
void WritePoint(XmlWriter& x, const TrackPoint& p) {
  x.Open("trkpt");
  x.Attribute("lat", XmlNumber(p.lat, 6));
  x.Attribute("lon", XmlNumber(p.lon, 6));
  if (Known(p.altitude_ft)) x.Element("ele", XmlNumber(p.altitude_ft * kMetresPerFoot, 1));
  x.Element("time", IsoTime(p.time));
  if (!p.comment.empty()) x.Element("desc", p.comment);
  // The extension is opened only when it will have content. Ten knots are written as 5.14.
  if (Known(p.speed_knots) || Known(p.course)) {
    x.Open("extensions");
    x.Open("gpxtpx:TrackPointExtension");
    if (Known(p.speed_knots)) x.Element("gpxtpx:speed", XmlNumber(p.speed_knots * kMetresPerSecondPerKnot, 2));
    if (Known(p.course)) x.Element("gpxtpx:course", XmlNumber(p.course, 0));
    x.Close();
    x.Close();
  }
  x.Close();
}

void WriteTrack(XmlWriter& x, const Track& t) {
  x.Open("trk");
  x.Element("name", t.name);
  // The last point speaks for the whole track, which is the newest one when the points are in time
  // order.
  if (!t.points.empty() && !t.points.back().comment.empty()) x.Element("desc", t.points.back().comment);
  if (!t.points.empty()) x.Element("type", t.points.back().symbol);
  x.Open("trkseg");
  for (const TrackPoint& p : t.points) WritePoint(x, p);
  x.Close();
  x.Close();
}

}  // namespace

std::string GpxText(const std::vector<Track>& tracks) {
  XmlWriter x;
  x.Open("gpx");
  x.Attribute("version", "1.1");
  x.Attribute("creator", "TAVRO");
  x.Attribute("xmlns", "http://www.topografix.com/GPX/1/1");
  x.Attribute("xmlns:gpxtpx", "http://www.garmin.com/xmlschemas/TrackPointExtension/v2");
  for (const Track& t : tracks) WriteTrack(x, t);
  return x.Finish();
}

std::string GpxText(const Track& track) { return GpxText(std::vector<Track>{track}); }

}  // namespace tavro
