// The device readers' share of a pass: one NMEA sentence decoded into the
// own row, and one weather-station record turned into the weather text.
#include <benchmark/benchmark.h>

#include "core/station.h"
#include "core/text.h"
#include "devices/nmea_decode.h"
#include "devices/weather_station.h"
#include "support/fake_platform.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

void BM_DecodeRmc(benchmark::State& state) {
  test::TestStation ts;
  ts.st.table.StationLine[0] = Fit("N0CALL-9  @231200z3858.80N/07629.00W>", 80);
  const std::string line = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
  // The sentence starts the line, hence offset 0; the call is passed padded to 9 characters, as it
  // stands in a row.
  for (auto _ : state) benchmark::DoNotOptimize(DecodeNmea(ts.st, line, 0, "N0CALL-9 "));
}
BENCHMARK(BM_DecodeRmc);

void BM_DecodePacketGga(benchmark::State& state) {
  test::TestStation ts;
  const std::string line = "K1ABC-9>GPS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
  for (auto _ : state) {
    // Cleared before each sentence, so no pass starts with a wait left over from the one before.
    ts.st.core.FixWaitingForVtg = 0;
    // The 12 skips the header K1ABC-9>GPS: (7 + 1 + 3 + 1 characters), so decoding starts at the
    // dollar sign.
    benchmark::DoNotOptimize(DecodeNmea(ts.st, line, 12, "K1ABC-9  "));
  }
}
BENCHMARK(BM_DecodePacketGga);

void BM_Ultimeter2000Record(benchmark::State& state) {
  test::TestStation ts;
  ts.st.settings.WxStationKind = 1;
  ts.st.tx.RainGaugeUnit = 100;
  const std::string record = "\n!!00A100C002D400192794000001C2000000000000";
  // Built outside the loop, so padding the row to 80 is not in the figure; each pass gets the same
  // record, a newline, two exclamation marks and 40 hex digits.
  std::string row = Fit("N0CALL    @231200z3858.80N/07629.00W_", 80);
  for (auto _ : state) benchmark::DoNotOptimize(ParseWeatherRecord(ts.st, record, row));
}
BENCHMARK(BM_Ultimeter2000Record);

}  // namespace
}  // namespace tavro
