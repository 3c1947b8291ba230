// Weather reports of heard stations: positionless "_" reports and raw
// weather-station records in packets or on the TNC port.
#pragma once

#include <string>

namespace tavro {

struct Station;

// "_" from a known station: rewrites the packet as a time-stamped weather
// position of the row; false so the position decoder takes it on.
bool PositionlessWeather(Station& st);

// A raw record of kind 42 ("!!"), 49 ("$ULT") or 14 ("#") in the packet.
bool RawWeatherPacket(Station& st);
// A "!!" record on the TNC port: the own station's weather, in place.
bool RawWeatherOnTncPort(Station& st, const std::string& line);

}  // namespace tavro
