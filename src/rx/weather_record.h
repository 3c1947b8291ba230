// Weather-station records (Davis LOOP, Ultimeter II, Ultimeter 2000) as
// numbers, and the APRS weather text made of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro {

struct WeatherReading {
  int direction = 0;        // degrees
  double speed = 0;         // mph
  double temperature = 0;   // degrees F
  int rain_counter = 0;     // raw gauge counts
  std::string rain_field;   // set by the record itself (Ultimeter II "#" counter)
  std::string humidity;     // "h" + 2 digits, or empty
  std::string barometer;    // "b" + 5 characters, or empty
  std::string tag;          // "dDvs", "dUII", "dU2k" (or the raw tags)
};

// A number for a fixed APRS field: the last n digits of the zero-padded
// absolute value (at most 32000), "-" in the first place when negative.
std::string WxNumber(double value, int n);

// The reading of one record: Davis (15 bytes, kind below -3; -4 with a
// barometer), Ultimeter II (15), Ultimeter 2000 (43, 47, 51, 55). Record
// position 1 is the character before the data (the line feed of the
// previous line, or the packet's ":"). Empty for any other length.
// Raw kinds (14, 42, 49) take the raw tags. elevation_ft corrects the
// Davis barometer to sea level.
std::optional<WeatherReading> ReadWeatherRecord(std::string_view record, int kind, double elevation_ft);

// "_" + direction + "/" + speed + "g" + gust + "t" + temperature + rain
// field + "p" field + "P..." + humidity + barometer + tag. An empty gust,
// rain or p field keeps its placeholder.
std::string WeatherText(const WeatherReading& r, const std::string& gust, const std::string& rain_field,
                        const std::string& p_field);

}  // namespace tavro
