/*
 * Turns a raw weather-station record into a WeatherReading and a reading into APRS weather text.
 * ReadWeatherRecord chooses the layout by the record's length, and by kind where two layouts share
 * a length. Davis records hold binary bytes, the Ultimeter ones hexadecimal digits, so each has
 * its own field readers. Nothing is kept between calls: gust and rain history must come from the
 * caller of WeatherText.
 */
#include "rx/weather_record.h"

#include <cmath>
#include <cstdlib>

#include "core/text.h"

namespace tavro {

namespace {

int Byte(std::string_view r, int at) { return static_cast<unsigned char>(CharAt(r, at)); }

// Two bytes, low byte first.
int Word(std::string_view r, int at) { return Byte(r, at) + 256 * Byte(r, at + 1); }

int SignedWord(std::string_view r, int at) {
  // 65526 becomes -10, which Davis then reads as -1.0 degrees.
  const int w = Word(r, at);
  return w >= 32768 ? w - 65536 : w;
}

// Hexadecimal digits; any other character counts as 0.
int Hex(std::string_view r, int at, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    const char c = CharAt(r, at + i);
    int d = 0;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    v = v * 16 + d;
  }
  return v;
}

std::string RawTag(int kind, const std::string& tag) {
  if (kind == 14) return "dUIIr";
  if (kind == 42) return "dU2kr";
  if (kind == 49) return "dUpkm";
  return tag;
}

WeatherReading Davis(std::string_view r, int kind, double elevation_ft) {
  WeatherReading w;
  w.temperature = std::round(SignedWord(r, 3) / 10.0);
  w.speed = Byte(r, 5);
  w.direction = Word(r, 6);
  double baro = kind == -4 ? std::round(Word(r, 8) / 2.954) : 0;
  // With kind -4, a word of 29920 gives 10129 above; at 1000 feet the factor 1.04017 raises it to
  // 10536.
  baro = std::round(baro * (elevation_ft * 0.00004017 + 1));
  w.barometer = "b" + Right("....0" + NumText(baro), 5);
  // A value above 100 leaves the field out. Two digits turn 100 into "h00", which is how APRS
  // writes 100 percent.
  if (Byte(r, 11) < 101) w.humidity = "h" + Digits(Byte(r, 11), 2);
  w.rain_counter = Word(r, 12);
  w.tag = "dDvs";
  return w;
}

WeatherReading UltimeterII(std::string_view r, int kind) {
  WeatherReading w;
  // One digit counts sixteenths of a turn: 5 gives 112.5, cut to 112.
  w.direction = static_cast<int>(Hex(r, 3, 1) * 22.5);
  w.speed = Hex(r, 4, 2);
  // Records marked "#" carry a speed that needs converting to mph: 20 gives 12.5, cut to 12.
  if (CharAt(r, 2) == '#') w.speed = std::trunc(w.speed / 1.6);
  // The offset lets two digits reach below zero: 00 is -56 and FF is 199.
  w.temperature = Hex(r, 6, 2) - 56;
  w.rain_counter = Hex(r, 12, 4);
  if (w.rain_counter != 0) w.rain_field = "#" + Digits(w.rain_counter, 4);
  w.tag = RawTag(kind, "dUII");
  return w;
}

WeatherReading Ultimeter2000(std::string_view r, int kind) {
  WeatherReading w;
  w.speed = std::round(Hex(r, 4, 4) / 16.0);
  // 256 steps make a full turn, so hexadecimal 40 is 90 degrees.
  w.direction = static_cast<int>(Hex(r, 10, 2) * 1.40625);
  double t = std::round(Hex(r, 12, 4) / 10.0);
  if (t > 3200) t -= 6553;
  w.temperature = t;
  w.rain_counter = Hex(r, 16, 4);
  // Zero-filled: a blank inside the field would end it for a decoder.
  w.barometer = "b" + Right("00000" + NumText(Hex(r, 20, 4)), 5);
  const int humidity = static_cast<int>(std::round(Hex(r, 28, 4) / 10.0));
  // Unlike in the Davis record, 0 counts as no reading here.
  if (humidity > 0 && humidity <= 100) w.humidity = "h" + Digits(humidity, 2);
  w.tag = RawTag(kind, "dU2k");
  return w;
}

}  // namespace

std::string WxNumber(double value, int n) {
  const long v = static_cast<long>(std::fmin(std::fabs(std::round(value)), 32000));
  std::string text = Digits(v, n);
  // The sign takes the place of the first digit: -5 in three places is "-05". A value such as -0.3
  // rounds to zero and stays "000", without a sign.
  if (value < 0 && std::round(value) != 0 && n > 0) text[0] = '-';
  return text;
}

std::optional<WeatherReading> ReadWeatherRecord(std::string_view record, int kind, double elevation_ft) {
  const size_t n = record.size();
  // Both 15-character layouts end at position 15, and only kind tells them apart. The last field
  // of the Ultimeter 2000 ends at position 31, so even the 43-character record holds it whole.
  if (n == 15) return kind < -3 ? Davis(record, kind, elevation_ft) : UltimeterII(record, kind);
  if (n == 43 || n == 47 || n == 51 || n == 55) return Ultimeter2000(record, kind);
  return std::nullopt;
}

std::string WeatherText(const WeatherReading& r, const std::string& gust, const std::string& rain_field,
                        const std::string& p_field) {
  const std::string direction = r.direction % 360 == 0 ? "360" : WxNumber(r.direction, 3);
  std::string text = "_" + direction + "/" + WxNumber(r.speed, 3);
  text += "g" + (gust.empty() ? std::string("...") : gust);
  text += "t" + WxNumber(r.temperature, 3);
  text += rain_field.empty() ? std::string("r...") : rain_field;
  text += p_field.empty() ? std::string("p...") : p_field;
  // Rain since midnight has no reading: its placeholder keeps the width and
  // lets a decoder read on to humidity and pressure.
  text += "P...";
  // Humidity and barometer have no placeholder; an empty one simply drops out.
  return text + r.humidity + r.barometer + r.tag;
}

}  // namespace tavro
