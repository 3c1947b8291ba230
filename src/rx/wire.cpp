/*
 * Fills the hook slots of the Station with this folder's functions, so that other code can call
 * them through st.hooks and st.map; the lambdas capture nothing and work on the station they are
 * passed.
 */
#include "rx/wire.h"

#include "core/station.h"
#include "map/map_state.h"
#include "rx/packet_input.h"
#include "rx/path_analysis.h"
#include "rx/rx_state.h"
#include "rx/weather_report.h"

namespace tavro {

void WireRx(Station& st) {
  st.hooks.PollTncPort = [](Station& s) { PollTncPort(s); };
  st.hooks.PlaceInVicinity = [](Station& s) {
    return VicinityPlace(s, s.rx.Line, s.rx.SourceEnd, s.rx.PayloadStart);
  };
  // Weather: the alarm test runs on the decoded image, which has the row's columns.
  st.hooks.DecodeWeatherText = [](Station& s, const std::string&) { return WeatherAlarmCheck(s, s.core.PrevLine); };
  st.hooks.DecodeRawWeather = [](Station& s) { return RawWeatherPacket(s); };
  st.hooks.DecodePositionlessWeather = [](Station& s) { return PositionlessWeather(s); };
  st.hooks.DecodeWxStationLine = [](Station& s, const std::string& line) { return RawWeatherOnTncPort(s, line); };
  // This slot tests the line it is given, whereas DecodeWeatherText ignores its argument and tests
  // PrevLine.
  st.map.WeatherAlarmCheck = [](Station& s, const std::string& line) { return WeatherAlarmCheck(s, line); };
}

}  // namespace tavro
