// The station table at its fullest: finding a call, adding a station (which
// then drops the oldest) and committing an update.
#include <benchmark/benchmark.h>

#include <random>

#include "core/station_table.h"
#include "core/text.h"
#include "station/main_loop.h"
#include "support/fake_platform.h"
#include "ui/commit.h"

namespace tavro {
namespace {

// Relies on an empty table and distinct calls: station i must land in row i for the SetMid below
// to hit its own row. K1153 is therefore row 153, which the commit benchmark counts on.
void FillTable(Station& st) {
  st.core.UtcStamp = "231200z";
  st.table.StationLine[0] = Fit("N0CALL    @231200z3858.80N/07629.00W-", 80);
  for (int i = 1; i <= 305; ++i) {
    AddStation(st, "K" + std::to_string(1000 + i));
    // Column 19 follows the call (1-9), a space, the @ (11) and the stamp (12-18).
    SetMid(st.table.StationLine[static_cast<size_t>(i)], 19, "3858.80N/07629.00W>comment");
  }
}

void BM_FindStationFullTable(benchmark::State& state) {
  test::TestStation ts;
  FillTable(ts.st);
  const std::string calls[] = {"K1001", "K1153", "K1305", "NOSUCH"};  // first, middle, last, absent
  size_t n = 0;
  for (auto _ : state) {
    // The row found is read from CurrentSlot, so that field is what the loop keeps alive for the
    // optimizer.
    FindStation(ts.st, calls[n++ % 4]);
    benchmark::DoNotOptimize(ts.st.core.CurrentSlot);
  }
}
BENCHMARK(BM_FindStationFullTable);

void BM_AddStationFullTable(benchmark::State& state) {
  test::TestStation ts;
  FillTable(ts.st);
  int n = 0;
  for (auto _ : state) {
    // A call comes round again only after 100,000 additions, so neighbouring passes never add the
    // same one.
    AddStation(ts.st, "W" + std::to_string(n++ % 100000));
    benchmark::DoNotOptimize(ts.st.table.StationCount);
  }
}
BENCHMARK(BM_AddStationFullTable);

void BM_CommitUpdateFullTable(benchmark::State& state) {
  test::TestStation ts;
  FillTable(ts.st);
  ts.st.core.DisplayMode = "OTHR";
  ts.st.core.TwoPages = 0;
  const std::string lines[] = {
      Fit("K1153     @231201z3858.80N/07629.00W>comment", 80),
      Fit("K1153     @231202z3859.80N/07628.00W>moved on", 80),
  };
  size_t n = 0;
  for (auto _ : state) {
    ts.st.core.CurrentSlot = 153;
    // The two reports differ in time, place and comment, so each commit meets a row unlike its new
    // line.
    ts.st.core.WorkLine = lines[n++ % 2];
    // Emptied each pass, so history rows do not pile up from one iteration to the next.
    ts.st.core.HistoryCount = 0;
    CommitUpdate(ts.st);
    benchmark::DoNotOptimize(ts.st.table.StationLine[153]);
  }
}
BENCHMARK(BM_CommitUpdateFullTable);

// A 20,000-row table: the hourly tick and the time sort of the list.
void FillLargeTable(Station& st, int rows) {
  // One more than the rows to be added, so the count stays below the capacity. It is set before
  // Create and before any row is written.
  st.table.StationCapacity = rows + 1;
  st.table.Create();
  st.core.UtcStamp = "231200z";
  st.core.LocalStamp = "231200";
  st.table.StationLine[0] = Fit("N0CALL    @231200z3858.80N/07629.00W-", 80);
  std::mt19937 rnd(3);
  for (int i = 1; i <= rows; ++i) {
    AddStation(st, "K" + std::to_string(100000 + i));
    // Overwrites day, hour and minute in columns 12-17 and leaves the z in 18: day 23 gives
    // 231200. The fixed seed repeats the same days in every run.
    SetMid(st.table.StationLine[static_cast<size_t>(i)], 12, Digits(static_cast<long>(rnd() % 31 + 1), 2) + "1200");
  }
}

void BM_HourlyTickLargeTable(benchmark::State& state) {
  test::TestStation ts;
  FillLargeTable(ts.st, static_cast<int>(state.range(0)));
  for (auto _ : state) HourlyTick(ts.st);
}
BENCHMARK(BM_HourlyTickLargeTable)->Arg(305)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TimeSortLargeTable(benchmark::State& state) {
  test::TestStation ts;
  FillLargeTable(ts.st, static_cast<int>(state.range(0)));
  std::mt19937 rnd(4);
  for (auto _ : state) {
    // The last sort left the rows in order, so the days are drawn afresh with the timer stopped.
    // With 31 days over 20,000 rows, about 645 rows share each day.
    state.PauseTiming();
    for (int i = 1; i <= ts.st.table.StationCount; ++i)
      SetMid(ts.st.table.StationLine[static_cast<size_t>(i)], 12, Digits(static_cast<long>(rnd() % 31 + 1), 2));
    state.ResumeTiming();
    SortStations(ts.st, false);
  }
}
BENCHMARK(BM_TimeSortLargeTable)->Arg(305)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tavro
