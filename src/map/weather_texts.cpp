/*
 * Turns the lettered weather fields of a station line into four short display texts. WeatherTexts
 * makes one upper-cased copy and hands it to the builders: field letters are looked up in the
 * copy, while the characters shown are cut from the original text. Positions are the same in both
 * and count from 1. When a field is absent, the wind and barometer texts are empty, the
 * temperature keeps its unit, and the rain text falls back to the dew point or to blanks.
 */
#include "map/weather_texts.h"

#include <cmath>

#include "core/text.h"

namespace tavro {

namespace {

const std::string kDegree(1, static_cast<char>(248));

// Position of a field letter from position 9 on, case ignored; 0 when absent.
int Field(const std::string& upper, char letter) { return Instr(upper, std::string(1, letter), 9); }

// 17.26 is 17.76 less a half, so the floor rounds to the nearest degree: 212 gives floor(100.4) =
// 100.
std::string MetricTemperature(std::string_view value) {
  return NumText(std::floor(Val(value) * 0.555 - 17.26));
}

std::string WindText(std::string_view text, const std::string& upper, bool metric) {
  if (CharAt(text, 5) != '/') return {};
  std::string speed = Mid(text, 6, 3);
  if (metric) speed = Digits(static_cast<long>(std::floor(Val(speed) * 1.61 + 0.5)), 3);
  int g = Field(upper, 'G');
  std::string gust = g ? Mid(text, g, 4) : "g...";
  return Mid(text, 2, 3) + ":" + speed + gust + (metric ? "kph " : "mph ");
}

std::string TemperatureText(std::string_view text, const std::string& upper, bool metric) {
  int t = Field(upper, 'T');
  std::string value = t ? Mid(text, t + 1, 3) : std::string();
  if (metric) return MetricTemperature(value) + kDegree + "C  ";
  return value + kDegree + "F ";
}

std::string RainText(std::string_view text, const std::string& upper, bool metric) {
  std::string rain = Space(8);
  int d = Field(upper, 'D');
  // The dew point is only a fallback: a rain field found further down returns first and replaces
  // it.
  if (d && d < 30) {
    std::string dew = Mid(text, d + 1, 3);
    rain = "Dew" + (metric ? MetricTemperature(dew) : dew) + kDegree;
  }
  int r = Field(upper, 'R');
  if (r && r < 18 && Mid(text, r + 1, 3) != "000")
    return "R0" + Mid(text, r + 1, 1) + "." + Mid(text, r + 2, 2) + "\"";
  int hash = Instr(text, "#", 9);
  if (hash && hash < 20) return "#" + Mid(text, hash + 1, 2) + "." + Mid(text, hash + 3, 2) + "\"";
  int p = Field(upper, 'P');
  if (p && p < 27) return Mid(text, p, 1) + "0" + Mid(text, p + 1, 1) + "." + Mid(text, p + 2, 2) + "\"";
  return rain;
}

std::string BarometerText(std::string_view text, const std::string& upper) {
  int b = Field(upper, 'B');
  if (!b || b >= 33) return {};
  char fourth = CharAt(text, b + 4);
  char fifth = static_cast<char>(std::tolower(static_cast<unsigned char>(CharAt(text, b + 5))));
  // Forms without the thousands digit: b013/ gives 1013.0, and b9982h gives 998.2 with a blank in
  // front.
  if (fourth == '/' || fifth == 'h' || fifth == 'g') {
    std::string lead = CharAt(text, b + 1) > '1' ? " " : "1";
    std::string tenths = fourth == '/' ? "0" : std::string(1, fourth);
    return lead + Mid(text, b + 1, 3) + "." + tenths;
  }
  return Mid(text, b + 1, 4) + "." + Mid(text, b + 5, 1);
}

}  // namespace

WeatherDisplay WeatherTexts(std::string_view text, bool metric) {
  const std::string upper = UCase(text);
  WeatherDisplay w;
  w.wind = WindText(text, upper, metric);
  w.temperature = TemperatureText(text, upper, metric);
  w.rain = RainText(text, upper, metric);
  w.barometer = BarometerText(text, upper);
  return w;
}

}  // namespace tavro
