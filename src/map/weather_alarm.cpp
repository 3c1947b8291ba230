#include "map/weather_alarm.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"

namespace tavro {

namespace {

bool NearMapCentre(const Station& st, const std::string& line) {
  const LinePosition p = ParseLinePosition(line);
  const double range = st.settings.WxAlarmLimits[5] / 60;
  return std::fabs(p.lat - st.map.MapCenterLat) <= range && std::fabs(p.lon - st.map.MapCenterLon) <= range;
}

// The value after the first field letter (either case) in columns
// `from`..`last`.
bool FieldValue(std::string_view line, char letter, int from, int last, int width, double& value) {
  const char lower = static_cast<char>(letter - 'A' + 'a');
  const int end = std::min(last, static_cast<int>(line.size()));
  for (int at = from; at <= end; ++at) {
    const char c = line[static_cast<size_t>(at - 1)];
    if (c != letter && c != lower) continue;
    value = Val(MidView(line, at + 1, width));
    return true;
  }
  return false;
}

// A limit the report passes.
bool PassesLimit(const double* limits, std::string_view line) {
  double t = 0, rain = 0;
  if (FieldValue(line, 'T', 45, 53, 3, t) && (t >= limits[0] || t < limits[1])) return true;
  if (CharAt(line, 41) == '/' && limits[3] != 0 && Val(MidView(line, 42, 3)) >= limits[3]) return true;
  return FieldValue(line, 'R', 49, 57, 2, rain) && rain >= limits[2];
}

}  // namespace

int WeatherAlarmCheck(Station& st, const std::string& line) {
  // The position first: a report away from the map is passed over before
  // any number of it is read.
  return NearMapCentre(st, line) && PassesLimit(st.settings.WxAlarmLimits, line) ? 12 : 0;
}

}  // namespace tavro
