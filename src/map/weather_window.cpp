/*
 * Shows the first nine columns of a station row in a notice, followed by its weather texts when
 * column 37 holds "_" and by a fixed remark otherwise; a slot outside the table shows nothing.
 */
#include "map/weather_window.h"

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "map/weather_texts.h"

namespace tavro {

void ShowWeatherWindow(Station& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  const std::string& row = st.table.StationLine[static_cast<size_t>(slot)];
  std::string text = RTrim(Left(row, 9));
  if (CharAt(row, 37) == '_') {
    const WeatherDisplay w = WeatherTexts(Mid(row, 37), st.map.MetricWx != 0);
    text += " " + w.wind + w.temperature + w.rain + w.barometer;
  } else {
    text += " No WX reported";
  }
  ShowNotice(st, text, 9);
}

}  // namespace tavro
