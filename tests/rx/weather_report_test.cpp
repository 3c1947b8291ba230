/*
 * Checks weather from raw record to station row. ReadWeatherRecord turns a record of a given kind
 * into fields, and WeatherText joins them into the report text that stands in a row from column
 * 37. The fixture tests then send whole lines through the receive path and look at the row, the
 * decode mark and the alarm slot, while WeatherAlarmCheck is also called directly on a prepared
 * row.
 */
#include "rx/weather_report.h"

#include <gtest/gtest.h>

#include "map/map_state.h"
#include "map/weather_alarm.h"
#include "receive_fixture.h"
#include "rx/rx_state.h"
#include "rx/weather_record.h"

namespace tavro {
namespace {

using test::ReceiveTest;

// Builds the string byte by byte because the binary records contain zero bytes, which would end a
// string made from a plain literal.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// Four-digit hex fields, as the expected texts show: 02D0 is 720 and gives t072, 2780 is 10112 and
// gives b10112, 01F4 is 500 and gives h50. The leading space is cut off with Mid where the record
// is sent as a received line.
const std::string kU2k = " !!00500080" "02D0" "0010" "2780" "0000" "01F4" "000000000000";

TEST(WeatherRecord, EachFormatGivesItsFields) {
  struct Case {
    std::string record;
    int kind;
    std::string text;  // WeatherText with no gust, rain or p field of the caller
  };
  // Two-byte values have the low byte first: D4 02 is 0x02D4, or 724, giving t072, and 0E 01 is
  // 0x010E, or 270, the wind direction.
  const std::string davis = Bytes({0, 0, 0xD4, 0x02, 0, 0x0E, 0x01, 0, 0, 0, 45, 0, 0, 0, 0});
  const std::string davis_baro = Bytes({0, 0, 0xD4, 0x02, 12, 0, 0, 0x30, 0x75, 0, 101, 5, 0, 0, 0});
  const Case cases[] = {
      {davis, -5, "_270/000g...t072r...p...P...h45b...00dDvs"},
      {davis_baro, -4, "_360/012g...t072r...p...P...b10156dDvs"},  // 30000 / 2.954, humidity 101 unused
      {kU2k, 1, "_180/005g...t072r...p...P...h50b10112dU2k"},
      {kU2k, 42, "_180/005g...t072r...p...P...h50b10112dU2kr"},
      {" !!00500080FF9C00102780000001F4000000000000", 1, "_180/005g...t-09r...p...P...h50b10112dU2k"},
      {kU2k + "0000", 49, "_180/005g...t072r...p...P...h50b10112dUpkm"},
      {":#41082" "0000" "0012", 14, "_090/010g...t074#0018p...P...dUIIr"},
      {" !!00500080" "02D0" "0010" "2694" "0000" "01F4" "000000000000", 1,
       "_180/005g...t072r...p...P...h50b09876dU2k"},  // below 1000 mb: zero-filled
      {" 0410820000001G", 1, "_090/016g...t074#0016p...P...dUII"},  // "G": not a hex digit, 0
  };
  for (const Case& c : cases) {
    const auto r = ReadWeatherRecord(c.record, c.kind, 0);
    ASSERT_TRUE(r.has_value()) << c.text;
    EXPECT_EQ(WeatherText(*r, "", r->rain_field, ""), c.text);
  }
  // A record cut short or empty gives no value, so callers must test the result before using it.
  EXPECT_FALSE(ReadWeatherRecord("!!0050", 1, 0).has_value());
  EXPECT_FALSE(ReadWeatherRecord("", 1, 0).has_value());
  // The Davis barometer is corrected to sea level.
  EXPECT_EQ(ReadWeatherRecord(davis_baro, -4, 1000)->barometer, "b10564");
}

// The result keeps its width by dropping leading digits: 1234 becomes 234, and -123 keeps its sign
// and becomes -23. Large values are held at 32000 first.
TEST(WeatherRecord, FixedFieldNumbers) {
  EXPECT_EQ(WxNumber(72, 3), "072");
  EXPECT_EQ(WxNumber(-9, 3), "-09");
  EXPECT_EQ(WxNumber(-123, 3), "-23");
  EXPECT_EQ(WxNumber(1234, 3), "234");
  EXPECT_EQ(WxNumber(99999, 5), "32000");
  EXPECT_EQ(WxNumber(0.4, 3), "000");
}

class WeatherReportTest : public ReceiveTest {
 protected:
  // The map centre lies almost on the station in line (58.80 minutes is 0.98 degrees), so distance
  // does not decide the alarm until a test moves the centre.
  WeatherReportTest() {
    st.map.MapCenterLat = 38.98;
    st.map.MapCenterLon = 76.48;
  }
  const std::string line = Fit("K1ABC     @231200z3858.80N/07629.00W_090/010g015t101r125p...", 80);
};

// A limit that is just reached raises the alarm: 101 degrees trips a high limit of 100 or 101 but
// not 102. Rain r125 counts as 12.5, between the limits 12 and 13. Wind is the sustained 010, not
// the gust 015, and a wind limit of 0 turns that check off.
TEST_F(WeatherReportTest, AlarmLimitsInsideTheRange) {
  struct Case {
    double high, low, rain, wind, range;
    int code;
  };
  const Case cases[] = {
      {999, -99, 99, 999, 1024, 0},  {100, -99, 99, 999, 1024, 12}, {101, -99, 99, 999, 1024, 12},
      {102, -99, 99, 999, 1024, 0},  {999, 102, 99, 999, 1024, 12}, {999, -99, 12, 999, 1024, 12},
      {999, -99, 13, 999, 1024, 0},  {999, -99, 99, 10, 1024, 12},  {999, -99, 99, 11, 1024, 0},
      {999, -99, 99, 0, 1024, 0},
  };
  for (const Case& c : cases) {
    double* l = st.settings.WxAlarmLimits;
    l[0] = c.high, l[1] = c.low, l[2] = c.rain, l[3] = c.wind, l[5] = c.range;
    EXPECT_EQ(WeatherAlarmCheck(st, line), c.code) << c.high << " " << c.low << " " << c.rain << " " << c.wind;
  }
  st.settings.WxAlarmLimits[3] = 10;
  st.settings.WxAlarmLimits[5] = 30;  // half a degree
  // The station is at 38.98, so 39.4 is 0.42 degrees away and inside the range, while 39.6 is 0.62
  // away and outside.
  st.map.MapCenterLat = 39.4;
  EXPECT_EQ(WeatherAlarmCheck(st, line), 12);
  st.map.MapCenterLat = 39.6;
  EXPECT_EQ(WeatherAlarmCheck(st, line), 0);
}

TEST_F(WeatherReportTest, HotReportFlagsTheStation) {
  st.settings.WxAlarmLimits[0] = 100;
  Receive("K1ABC>APRS:@231200z3858.80N/07629.00W_090/010g015t101r125p000");
  const int slot = SlotOf("K1ABC");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(st.core.AlarmSlot, slot);
  Receive("K2ABC>APRS:@231200z1858.80N/07629.00W_090/010g015t101r125p000");
  EXPECT_EQ(st.core.AlarmSlot, slot);  // twenty degrees away: no alarm
}

TEST_F(WeatherReportTest, PositionlessReportTakesTheKnownPosition) {
  const int slot = Known("K1ABC", "3858.80N/07629.00W");
  EXPECT_EQ(Receive("K1ABC>APRS:_12231530c220s004g005t077r000p000P000h50b09900wRSW"), "Pos:");
  // The month is dropped from 12231530, leaving day and time as 231530z, and c220s004 is rewritten
  // as 220/004.
  EXPECT_EQ(Row(slot), "K1ABC     @231530z3858.80N/07629.00W_220/004g005t077r000p000P000h50b09900wRSW");
}

TEST_F(WeatherReportTest, RawRecordsInPacketsMarkTheRow) {
  Receive("K1ABC>APRS:" + Mid(kU2k, 2));
  const int slot = SlotOf("K1ABC");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(st.rx.DecodeMark, "WX:");
  EXPECT_EQ(Mid(Row(slot), 11, 8), "@211015z");
  // Rain stands after "#" as the record's own count: 0010 is 16.
  EXPECT_EQ(Mid(Row(slot), 37, 50), "_180/005g...t072#0016p...P...h50b10112dU2kr");
  Receive("K2ABC>APRS:$ULTW" + Mid(kU2k, 4) + "0000");
  EXPECT_EQ(Mid(Row(SlotOf("K2ABC")), 37, 50), "_180/005g...t072#0016p...P...h50b10112dUpkm");
}

// A record without a packet header goes to row 0, the station's own, with "%" in column 10 before
// the time.
TEST_F(WeatherReportTest, RawRecordOnTheTncPortIsTheOwnWeather) {
  st.settings.WxStationKind = 1;
  Receive(Mid(kU2k, 2));
  EXPECT_EQ(Mid(Row(0), 10, 9), "%@211015z");
  EXPECT_EQ(Mid(Row(0), 37, 50), "_180/005g...t072#0016p...P...h50b10112dU2kr");
}

}  // namespace
}  // namespace tavro
