/*
 * Writes tracks as a KML document: a schema for course and speed first, then a Placemark for each
 * track. Within a gx:Track the times, coordinates and array values are separate lists matched by
 * position, so each list must have one entry per point.
 */
#include "export/kml_writer.h"

#include <algorithm>
#include <cmath>

#include "export/xml_writer.h"

namespace tavro {

namespace {

constexpr double kMetresPerFoot = 0.3048;

bool Known(double v) { return !std::isnan(v); }

// The id "motion" and the two array names are repeated in WriteTrack and must stay the same in
// both places.
void WriteSchema(XmlWriter& x) {
  x.Open("Schema");
  x.Attribute("id", "motion");
  for (const char* name : {"course", "speed"}) {
    x.Open("gx:SimpleArrayField");
    x.Attribute("name", name);
    x.Attribute("type", "float");
    x.Element("displayName", name == std::string("course") ? "Course (degrees)" : "Speed (knots)");
    x.Close();
  }
  x.Close();
}

void WriteArray(XmlWriter& x, const char* name, const Track& t, double TrackPoint::*field, int decimals) {
  x.Open("gx:SimpleArrayData");
  x.Attribute("name", name);
  // An unknown value is written as an empty element; leaving it out would shift the later values
  // onto the wrong points.
  for (const TrackPoint& p : t.points) x.Element("gx:value", Known(p.*field) ? XmlNumber(p.*field, decimals) : "");
  x.Close();
}

void WriteTrack(XmlWriter& x, const Track& t) {
  x.Open("Placemark");
  x.Element("name", t.name);
  if (!t.points.empty() && !t.points.back().comment.empty()) x.Element("description", t.points.back().comment);
  x.Open("gx:Track");
  // Heights only when every point has one; else the track lies on the ground.
  const bool heights = std::all_of(t.points.begin(), t.points.end(),
                                   [](const TrackPoint& p) { return Known(p.altitude_ft); });
  x.Element("altitudeMode", heights ? "absolute" : "clampToGround");
  for (const TrackPoint& p : t.points) x.Element("when", IsoTime(p.time));
  for (const TrackPoint& p : t.points) {
    // The 0 only fills the third coordinate: one point without a height already sets the track to
    // clampToGround.
    const double metres = Known(p.altitude_ft) ? p.altitude_ft * kMetresPerFoot : 0;
    // Longitude comes first, separated by blanks, as gx:coord requires.
    x.Element("gx:coord", XmlNumber(p.lon, 6) + " " + XmlNumber(p.lat, 6) + " " + XmlNumber(metres, 1));
  }
  x.Open("ExtendedData");
  x.Open("SchemaData");
  x.Attribute("schemaUrl", "#motion");
  WriteArray(x, "course", t, &TrackPoint::course, 0);
  WriteArray(x, "speed", t, &TrackPoint::speed_knots, 0);
  x.Close();
  x.Close();
  x.Close();
  x.Close();
}

}  // namespace

std::string KmlText(const std::vector<Track>& tracks) {
  XmlWriter x;
  x.Open("kml");
  x.Attribute("xmlns", "http://www.opengis.net/kml/2.2");
  x.Attribute("xmlns:gx", "http://www.google.com/kml/ext/2.2");
  x.Open("Document");
  x.Element("name", "TAVRO tracks");
  WriteSchema(x);
  for (const Track& t : tracks) WriteTrack(x, t);
  return x.Finish();
}

}  // namespace tavro
