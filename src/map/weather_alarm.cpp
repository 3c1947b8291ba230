#include "map/weather_alarm.h"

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

// The value after a field letter found from column `from` up to `last`.
bool FieldValue(const std::string& line, char letter, int from, int last, int width, double& value) {
  const int at = Instr(UCase(line), std::string(1, letter), from);
  if (at < from || at > last) return false;
  value = Val(Mid(line, at + 1, width));
  return true;
}

}  // namespace

int WeatherAlarmCheck(Station& st, const std::string& line) {
  if (!NearMapCentre(st, line)) return 0;
  const double* limits = st.settings.WxAlarmLimits;
  double t = 0, rain = 0;
  if (FieldValue(line, 'T', 45, 53, 3, t) && (t >= limits[0] || t < limits[1])) return 12;
  if (CharAt(line, 41) == '/' && limits[3] != 0 && Val(MidView(line, 42, 3)) >= limits[3]) return 12;
  if (FieldValue(line, 'R', 49, 57, 2, rain) && rain >= limits[2]) return 12;
  return 0;
}

}  // namespace tavro
