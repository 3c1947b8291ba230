// The whole station on a busy channel and at start: the CPU that a
// minute of 200 lines a second costs (decode, commit, plot, list rows), and
// the real time from start to the first map on a replay link.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "map/map_state.h"
#include "platform/backend.h"
#include "platform/posix/real_clock.h"
#include "station/main_loop.h"
#include "station/start_up.h"
#include "support/demo_station.h"

namespace tavro {
namespace {

constexpr int kLinesPerSecond = 200;
constexpr int kSeconds = 60;

// Lines at the rate from 150 stations moving about, each line different.
std::string BusyChannel(int lines_per_second, int seconds) {
  std::string replay;
  char line[160];
  for (int i = 0; i < lines_per_second * seconds; ++i) {
    const int station = i % 150;
    std::snprintf(line, sizeof line, "%.4f\tQ3S%03d>APRS,WIDE1-1:!%07.2fN/%08.2fW>busy %d\n",
                  1 + i / static_cast<double>(lines_per_second), station, 3850 + station * 0.1 + (i % 7) * 0.01,
                  7620 + station * 0.1, i);
    replay += line;
  }
  return replay;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The station on the channel for the seconds; the CPU share and the CPU
// each decoded line cost (decode, commit, plot, list and status rows).
void RunBusyChannel(benchmark::State& state, int lines_per_second, int seconds) {
  const std::string replay = BusyChannel(lines_per_second, seconds);
  double cpu = 0;
  long decoded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::DemoStation ws;
    ws.UseChannel(ws.ReplayUri(replay));
    ws.StartUp();
    const long before = ws.st.core.PacketCount;
    state.ResumeTiming();
    const double start = CpuSeconds();
    ws.RunFor(seconds + 2);
    cpu += CpuSeconds() - start;
    decoded += ws.st.core.PacketCount - before;
  }
  const double runs = static_cast<double>(state.iterations());
  // Share of one core the station needs to keep up with the channel.
  state.counters["cpu_percent"] = 100 * cpu / runs / seconds;
  state.counters["lines_decoded"] = static_cast<double>(decoded) / runs;
  if (decoded > 0) state.counters["cpu_us_per_line"] = 1e6 * cpu / static_cast<double>(decoded);
}

void BM_MinuteAt200LinesPerSecond(benchmark::State& state) { RunBusyChannel(state, kLinesPerSecond, kSeconds); }
BENCHMARK(BM_MinuteAt200LinesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

// An APRS-IS full feed's burst rate: what each line costs the live station
// when many arrive between two frames.
void BM_TenSecondsAt10000LinesPerSecond(benchmark::State& state) { RunBusyChannel(state, 10000, 10); }
BENCHMARK(BM_TenSecondsAt10000LinesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up with the real clock and the real (headless) host, so every pause
// the start-up makes is really waited for; ends with the first map drawn.
void BM_StartToFirstMapOnReplay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    test::DemoStation ws;
    RealClock clock;
    ws.UseChannel(MakeSerialChannel(ws.ReplayUri("0\tQ3ABC>APRS:!3858.80N/07629.00W-hi\n"), clock));
    auto backend = MakeHeadlessBackend(ws.ts.fake.screen, clock, ws.ts.fake.platform.com);
    ws.ts.fake.platform.clock = &clock;
    ws.ts.fake.platform.host = &backend->host();
    state.ResumeTiming();
    ws.StartUp();
    benchmark::DoNotOptimize(ws.st.map.MapRange);
  }
}
BENCHMARK(BM_StartToFirstMapOnReplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace tavro
