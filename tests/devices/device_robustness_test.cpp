// Serial noise and damaged sentences on every device reader: nothing
// crashes, hangs or leaves a table row of the wrong width.
#include <gtest/gtest.h>

#include <random>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/df_unit.h"
#include "devices/gps_reader.h"
#include "devices/line_framer.h"
#include "devices/nmea_decode.h"
#include "devices/weather_station.h"
#include "rx/weather_record.h"
#include "station/main_loop.h"
#include "support/fake_platform.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

// Printable noise uses codes 32 to 126; the other kind uses any byte value, including NUL and line
// ends.
std::string Noise(std::mt19937& rng, size_t n, bool printable) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(printable ? 32 + rng() % 95 : rng() % 256);
  return s;
}

// A good sentence with a few characters changed, cut or doubled.
std::string Damaged(std::mt19937& rng, std::string s) {
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    // The loop stops once the text is empty, as a remainder by size 0 would be undefined.
    const size_t at = rng() % s.size();
    switch (rng() % 4) {
      case 0: s[at] = static_cast<char>(rng() % 256); break;
      // Cuts everything from this position on; at position 0 nothing is left and the edits end.
      case 1: s.erase(at); break;
      case 2: s.insert(at, std::string(1, ",*$"[rng() % 3])); break;
      // Repeats the tail, so four edits can lengthen a sentence up to sixteen times.
      default: s += s.substr(at); break;
    }
  }
  return s;
}

// Row 0 is the own station's, so the loop runs up to and including the count. ASSERT needs a void
// function and leaves only this helper, not the calling test.
void ExpectRowsWhole(const Station& st) {
  for (int i = 0; i <= st.table.StationCount; ++i)
    ASSERT_EQ(st.table.StationLine[static_cast<size_t>(i)].size(), 80u) << i;
  ASSERT_LE(st.table.StationCount, st.table.StationCapacity);
}

TEST(DeviceRobustness, DamagedSentencesAndNoise) {
  test::TestStation ts;
  Station& st = ts.st;
  st.table.StationLine[0] = Fit("N0CALL-9  @231200z3858.80N/07629.00W>", 80);
  st.devices.gps.WaypointInput = -1;
  const std::string good[] = {
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
      "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
      "$GPGLL,4916.45,N,12311.12,W,225444,A",
      "$GPWPL,4917.16,N,12310.64,W,003",
      "$PGRMZ,246,f,3",
      "$HCHDM,238,M",
  };
  std::mt19937 rng(13);
  for (int i = 0; i < 20000; ++i) {
    // Every fifth line is noise behind a $, the others are damaged sentences. The 7 is the size of
    // the list above and must change with it.
    std::string line = i % 5 == 0 ? "$" + Noise(rng, rng() % 160, i % 2) : Damaged(rng, good[rng() % 7]);
    // Half a second passes per sentence, so the run covers 10000 seconds of station time.
    st.core.Now = 36000 + i * 0.5;
    const int pos = i % 3 == 0 ? 12 : 0;
    // The prefix is 12 characters long, which is the offset passed as pos, so decoding starts at
    // the sentence behind it.
    if (pos) line = "K1ABC-5>GPS:" + line.substr(0, std::min<size_t>(line.size(), 200));
    DecodeNmea(st, line, pos, i % 2 ? "N0CALL-9 " : "K1ABC-5  ");
    // Clearing this now and then lets sentences arrive both with earlier state carried over and
    // without it.
    if (i % 7 == 0) st.core.FixWaitingForVtg = 0;
  }
  ExpectRowsWhole(st);
}

TEST(DeviceRobustness, WeatherRecordsOfEveryLength) {
  test::TestStation ts;
  Station& st = ts.st;
  st.tx.RainGaugeUnit = 127;
  std::mt19937 rng(7);
  for (int kind : {1, -4, -5, 14, 42, 49}) {
    st.settings.WxStationKind = kind;
    // Starts at 0, so the empty record is covered for each kind too.
    for (size_t n = 0; n <= 60; ++n) {
      for (int k = 0; k < 30; ++k) {
        const std::string record = Noise(rng, n, k % 2);
        const auto r = ReadWeatherRecord(record, kind, 5000);
        // Noise may be refused as a record; the length limit applies just to what is accepted.
        if (r) {
          const std::string text = WeatherText(*r, "", r->rain_field, "");
          EXPECT_LE(text.size(), 60u);
        }
        // A fresh row for each record, so a failure points to that record and not to an earlier
        // one.
        std::string row = Fit("N0CALL    @231200z3858.80N/07629.00W_", 80);
        ParseWeatherRecord(st, record, row);
        ASSERT_EQ(row.size(), 80u);
      }
    }
  }
}

TEST(DeviceRobustness, SerialNoiseOnEveryReaderEnds) {
  test::TestStation ts;
  Station& st = ts.st;
  st.table.StationLine[0] = Fit("N0CALL-9  @231200z3858.80N/07629.00W>", 80);
  st.settings.DevicePortName = "COM2:";
  ts.fake.com[2].Open({});
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    // Takes out what the previous round's reader left, so each reader meets its own noise.
    ts.fake.com[2].Read(1 << 20);
    ts.fake.com[2].Feed(Noise(rng, 20 + rng() % 3000, round % 2));
    const double start = ts.fake.clock.Monotonic();
    // Restores a whole row before each reader, because its width is checked afterwards.
    st.core.WorkLine = st.table.StationLine[0];
    switch (round % 4) {
      case 0: ReadGpsFix(st); break;
      case 1: st.settings.WxStationKind = 1; ReadWeatherStation(st); break;
      // The two unit kinds take turns: 99 in rounds 2, 10 and 18, 1 in rounds 6, 14 and 22.
      case 2: st.settings.DfUnitKind = round % 8 == 2 ? 99 : 1; ReadDfUnit(st, 2, 100); break;
      default: st.settings.WxStationKind = -4; ReadWeatherStation(st); break;
    }
    // The time is taken from the fake platform's clock, so the limit is on the station's time.
    EXPECT_LT(ts.fake.clock.Monotonic() - start, 30) << round;  // every read is bounded
    ASSERT_EQ(st.core.WorkLine.size(), 80u);
  }
  ExpectRowsWhole(st);
}

TEST(LineFramer, LinesEndAtCrOrLfAndOverlongRunsAreDropped) {
  LineFramer f;
  size_t used = 0;
  EXPECT_FALSE(FeedLine(f, "$GP", &used).has_value());
  auto line = FeedLine(f, "RMC\r\n$GPGGA\r", &used);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, "$GPRMC");
  // Only RMC and the CR are used up; the caller has to pass the rest in again.
  EXPECT_EQ(used, 4u);
  // The LF left over from a CR LF pair must not come out as an empty line.
  EXPECT_EQ(*FeedLine(f, "\n$GPGGA\r"), "$GPGGA");
  EXPECT_FALSE(FeedLine(f, std::string(300, 'x') + "\r").has_value());
  // Dropping the overlong run ends with its line end, so the next line is read normally.
  EXPECT_EQ(*FeedLine(f, "ok\n"), "ok");
  ResetFramer(f);
  FeedLine(f, "part");
  ResetFramer(f);
  // Without the reset the held text would be joined on, giving partnew.
  EXPECT_EQ(*FeedLine(f, "new\n"), "new");
}

}  // namespace
}  // namespace tavro
