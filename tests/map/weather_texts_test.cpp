/*
 * Feeds raw weather reports to WeatherTexts and compares the finished display strings, including
 * their padding. The flag in the second argument selects metric units. Fields are found by their
 * letters, and a missing one leaves its text empty, blank or dotted.
 */
#include "map/weather_texts.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

// The degree sign in the DOS character set. It is kept as its own string because a hex escape
// swallows following hex digits: "\xF8" directly before F or C would be read as one longer escape.
const std::string kDeg = "\xF8";

TEST(WeatherTextsTest, EnglishUnits) {
  WeatherDisplay w = WeatherTexts("_180/010g015t072r012p030P045h50b10132", false);
  EXPECT_EQ(w.wind, "180:010g015mph ");
  EXPECT_EQ(w.temperature, "072" + kDeg + "F ");
  // r, p and P are all present here and the r field wins: r012 is 00.12 inches.
  EXPECT_EQ(w.rain, "R00.12\"");
  EXPECT_EQ(w.barometer, "1013.2");
}

TEST(WeatherTextsTest, MetricConvertsSpeedAndTemperature) {
  WeatherDisplay w = WeatherTexts("_180/010g015t072r012", true);
  // 10 mph x 1.609 is 16 km/h.
  EXPECT_EQ(w.wind, "180:016g015kph ");
  // (72 - 32) x 5 / 9 is 22.2, shown as 22. The extra blank keeps the text as wide as the
  // Fahrenheit one.
  EXPECT_EQ(w.temperature, "22" + kDeg + "C  ");
}

TEST(WeatherTextsTest, RainFieldsInTheirOrder) {
  struct Case {
    const char* text;
    const char* rain;
  };
  const Case cases[] = {
      {"_180/010g015t072r000p030", "p00.30\""},  // zero last-hour rain: the P field, as received
      {"_180/010g015t072#0123", "#01.23\""},
      {"_180/010g015t072P045", "P00.45\""},
      {"_180/010g015t072D055", "Dew055\xF8"},  // a dew point when no rain is given
      {"_180/010g015t072", "        "},
  };
  for (const Case& c : cases) EXPECT_EQ(WeatherTexts(c.text, false).rain, c.rain) << c.text;
}

TEST(WeatherTextsTest, BarometerForms) {
  struct Case {
    const char* text;
    const char* baro;
  };
  const Case cases[] = {
      {"_180/010g015t072b10132", "1013.2"},
      {"_180/010g015t072b9876h50", " 987.6"},  // four digits followed by humidity
      {"_180/010g015t072b101/", "1101.0"},
      {"_180/010g015t072", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WeatherTexts(c.text, false).barometer, c.baro) << c.text;
}

TEST(WeatherTextsTest, NoWindWithoutTheSeparatorAndShortTextsAreHarmless) {
  EXPECT_EQ(WeatherTexts("_180 010g015", false).wind, "");
  WeatherDisplay w = WeatherTexts("", false);
  EXPECT_EQ(w.wind, "");
  EXPECT_EQ(w.barometer, "");
  // A report that ends after the wind speed shows dots in place of the gust.
  EXPECT_EQ(WeatherTexts("_180/010", false).wind, "180:010g...mph ");
}

}  // namespace
}  // namespace tavro
