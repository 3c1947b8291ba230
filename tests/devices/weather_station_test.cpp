/*
 * Feeds canned Davis and Ultimeter records to the weather code and compares the text that lands in
 * the own row from column 37 on. ReadWeatherStation is driven through a fake COM2 up to WorkLine,
 * while Parse hands one record straight to ParseWeatherRecord. Wind smoothing and rain history
 * stay in the station between calls, so the order of readings within a test decides the expected
 * numbers.
 */
#include "devices/weather_station.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/weather_menu.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// Two-byte values have the low byte first: D4 02 is 0x02D4 = 724, shown as t072, and 0E 01 is 270
// degrees. The byte 10 is the wind speed and 45 the humidity.
const std::string kDavis = Bytes({0, 0, 0xD4, 0x02, 10, 0x0E, 0x01, 0x30, 0x75, 0, 45, 0x0A, 0, 0, 0});
// Four hex digits a field after the !!: 00A0 is 160 sixteenths, 10 mph; 0080 is 128 of 256 steps,
// 180 degrees; 02D0 is 720 tenths, t072; 0010 is 16 rain counts.
const std::string kU2k = "!!00A00080" "02D0" "0010" "2780" "0000" "01F4" "000000000000";

// A Davis console: answers each LOOP request with a block.
class DavisSerial : public test::FakeSerial {
 public:
  void Write(std::string_view bytes) override {
    test::FakeSerial::Write(bytes);
    if (bytes.starts_with("LOOP")) Feed(reply);
  }
  std::string reply;
};

class WeatherStationTest : public ::testing::Test {
 protected:
  WeatherStationTest() {
    st.core.UtcStamp = "231200z";
    st.table.StationLine[0] = Fit("N0CALL    @231000z3858.80N/07629.00W_No WX data", 80);
    st.core.WorkLine = st.table.StationLine[0];
    st.settings.DevicePortName = "COM2:";
    ts.fake.com[2].Open({});
    ts.fake.clock.SetLocal(2026, 12, 23, 12 * 3600);
    st.core.Now = ts.fake.clock.Now();
    st.tx.PositionDueTime = st.core.Now + 1000;
    st.tx.DeviceTxRate = 540;
  }
  std::string Parse(const std::string& record) {
    // A copy is parsed, so StationLine[0] keeps its text, while the smoothing and rain state in st
    // carry over to the next call.
    std::string row = st.table.StationLine[0];
    EXPECT_TRUE(ParseWeatherRecord(st, record, row));
    return RTrim(Mid(row, 37));
  }
  test::TestStation ts;
  Station& st = ts.st;
};

TEST_F(WeatherStationTest, DavisPolledWithLoopGivesTheWeatherText) {
  DavisSerial davis;
  davis.Open({});
  davis.reply = "noise\x01" + kDavis;
  ts.fake.platform.com[2] = &davis;
  davis.Feed("old bytes");
  st.settings.WxStationKind = -4;
  st.settings.GroundElevation = 0;
  ReadWeatherStation(st);
  EXPECT_EQ(davis.written, "LOOP\xff\xff\r\n");
  EXPECT_EQ(RTrim(Mid(st.core.WorkLine, 37)), "_270/004g001t072#0010p...P...h45b10156dDvs");
  EXPECT_EQ(Mid(st.core.WorkLine, 12, 7), "231200z");
  EXPECT_EQ(st.tx.PositionDueTime, st.core.Now);  // changed weather: the report goes now
}

TEST_F(WeatherStationTest, DavisWithoutStartByteChangesNothing) {
  DavisSerial davis;
  davis.Open({});
  davis.reply = std::string(1200, 'x');
  ts.fake.platform.com[2] = &davis;
  st.settings.WxStationKind = -5;
  const std::string before = st.core.WorkLine;
  ReadWeatherStation(st);
  EXPECT_EQ(st.core.WorkLine, before);
}

TEST_F(WeatherStationTest, UltimeterTakesTheNewestLineWithItsLineFeed) {
  st.settings.WxStationKind = 1;
  std::string older = kU2k;
  // The older lines say 0100, 16 mph. The expected 004 is what a single first reading of 10 mph
  // gives, so they must not enter the smoothing.
  SetMid(older, 3, "0100");
  ts.fake.com[2].Feed(older + "\r\n" + older + "\r\n" + kU2k + "\r\n");
  ReadWeatherStation(st);
  EXPECT_EQ(RTrim(Mid(st.core.WorkLine, 37)), "_180/004g001t072#0016p...P...h50b10112dU2k");
  ts.fake.com[2].Feed("garbage line\r\n");
  const std::string before = st.core.WorkLine;
  ReadWeatherStation(st);
  EXPECT_EQ(st.core.WorkLine, before);  // not a record: only shown
}

TEST_F(WeatherStationTest, WindIsSmoothedAndTheGustDecays) {
  st.settings.WxStationKind = 1;
  struct Step {
    std::string speed_hex;  // 4 hex digits, sixteenths of mph
    std::string wind;       // speed + gust fields
  };
  const Step steps[] = {{"00A0", "010"}, {"00A0", "010"}, {"00A0", "010"}, {"0000", "000"}};
  // Speed climbs 4, 6, 8 towards the 10 mph fed in; one calm reading then lowers it to 5, not to
  // 0, and the gust from 3 to 2.
  const std::string want[] = {"/004g001", "/006g002", "/008g003", "/005g002"};
  for (int i = 0; i < 4; ++i) {
    std::string record = "\n" + kU2k;
    SetMid(record, 4, steps[i].speed_hex);
    EXPECT_EQ(Mid(Parse(record), 5, 8), want[i]) << i;
  }
}

TEST_F(WeatherStationTest, RainHistoryInHundredthsWithTheGaugeUnit) {
  st.settings.WxStationKind = 1;
  st.tx.RainGaugeUnit = 127;  // 0.2 mm a count
  auto record = [](int counts) {
    std::string r = "\n" + kU2k;
    // Two hex digits padded to four, good for counts up to 255: 60 gives 003C. The rain field is
    // at column 16 because of the line feed in front.
    SetMid(r, 16, Right("0000" + std::string(1, "0123456789ABCDEF"[counts / 16]) + "0123456789ABCDEF"[counts % 16], 4));
    return r;
  };
  // Ten counts are 2 mm or 7.87 hundredths of an inch, cut to 7; likewise 17 counts give 13, 18
  // give 14 and 60 give 47.
  EXPECT_EQ(Mid(Parse(record(10)), 17, 8), "r000p000");  // 7 hundredths: the rings start there
  ts.fake.clock.Advance(600);
  EXPECT_EQ(Mid(Parse(record(17)), 17, 8), "r006p006");  // 13 hundredths
  ts.fake.clock.Advance(3000);  // 13:00: the slot of 12:00-12:10 ended at 13
  EXPECT_EQ(Mid(Parse(record(17)), 17, 8), "r000p006");
  ts.fake.clock.Advance(600);
  EXPECT_EQ(Mid(Parse(record(18)), 17, 8), "r001p007");
  EXPECT_EQ(Parse(record(60)), "/Troubleshooting. Pass to Author:");  // a jump of 33
  WeatherAlarmsMenu(st);  // no answer: clears the alarm only
  RestartRainHistory(st);
  EXPECT_EQ(Mid(Parse(record(60)), 17, 8), "r000p000");
}

TEST_F(WeatherStationTest, ManualEntryWritesTheOwnRowAndStatus) {
  test::ScriptedAnswers answers;
  answers.answers = {"090", "10", "15", "72", "50", "5", "10132", "Light rain"};
  answers.Install(st);
  ManualWeatherEntry(st);
  // Column 27 changes from / to M, and the stamp becomes UtcStamp.
  EXPECT_EQ(RTrim(st.table.StationLine[0]),
            "N0CALL    @231200z3858.80NM07629.00W_090/010g015t072d050r005b10132/dos Manual");
  EXPECT_EQ(RTrim(Mid(st.table.StatusLines[0], 18)), ">231200zLIGHT RAIN");
  EXPECT_EQ(st.tx.PositionDueTime, st.core.Now);
}

}  // namespace
}  // namespace tavro
