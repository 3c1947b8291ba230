// The display texts of a weather report, for the weather window and the
// weather labels on the map.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct WeatherDisplay {
  std::string wind;         // "ddd:sssgGGGmph " or empty
  std::string temperature;  // "ttt" + degree sign + "F "
  std::string rain;         // R, #, P or dew point text, or eight blanks
  std::string barometer;    // "1013.2" or empty
};

// From the weather part of a station line (the text from its column 37:
// symbol, direction, "/", speed, then lettered fields).
WeatherDisplay WeatherTexts(std::string_view text, bool metric);

}  // namespace tavro
