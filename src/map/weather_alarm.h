// The weather alarm of a heard report, which the plot colours and the
// decoder sounds.
#pragma once

#include <string>

namespace tavro {

struct Station;

// 12 when a report near the map centre passes a temperature, wind or rain
// limit of the weather alarms; 0 otherwise. line has the station-row layout.
int WeatherAlarmCheck(Station& st, const std::string& line);

}  // namespace tavro
