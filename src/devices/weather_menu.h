// The WX menu: alarm limits, manual weather entry, logging, units, the
// weather query and the map's weather displays.
#pragma once

namespace tavro {

struct Station;

void WxMenu(Station& st);
void WeatherAlarmsMenu(Station& st);
void ManualWeatherEntry(Station& st);

}  // namespace tavro
