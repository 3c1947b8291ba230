// The own-report builders and one housekeeping tick's transmission step
// with a full table of own objects.
#include <benchmark/benchmark.h>

#include "core/station.h"
#include "core/text.h"
#include "msg/transmit_due.h"
#include "support/fake_platform.h"
#include "tx/own_reports.h"
#include "tx/schedule.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

// Row 0 of both tables is the own station's row, which the report builders need filled; Fit brings
// each line to the fixed 80 columns.
void SetUpOwn(Station& st) {
  st.table.StationLine[0] = Fit("N0CALL-7  @000000z3858.80N/07629.00W-PHG5230/bench station", 80);
  st.table.StatusLines[0] = Fit("N0CALL-7  000000 >000000zOn the air", 80);
}

void BM_BuildPositionReport(benchmark::State& state) {
  test::TestStation t;
  SetUpOwn(t.st);
  t.st.tx.PositionFormat = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(BuildPositionReport(t.st));
}
BENCHMARK(BM_BuildPositionReport)->Arg(0)->Arg(-1);

void BM_TransmitDueWithObjects(benchmark::State& state) {
  test::TestStation t;
  SetUpOwn(t.st);
  Station& st = t.st;
  st.table.StationCount = 300;
  // Objects start at row 1 because row 0 is the own station. Each name is fitted to 10 columns
  // first, so the "+" lands in the same column for OBJ1 and OBJ300.
  for (int i = 1; i <= 300; ++i) {
    st.table.StationLine[static_cast<size_t>(i)] =
        Fit(Fit("OBJ" + std::to_string(i), 10) + "+231100z3859.00N/07630.00W;x", 80);
    st.table.StationTxTime[static_cast<size_t>(i)] = 1e9f;
  }
  st.settings.TransmitEnabled = -1;
  st.core.Now = 40000;
  // Both due times lie far past Now, which stays at 40000 since the loop never advances it.
  st.tx.StatusDueTime = st.tx.PositionDueTime = 1e9;
  for (auto _ : state) TransmitDue(st);
}
BENCHMARK(BM_TransmitDueWithObjects);

}  // namespace
}  // namespace tavro
