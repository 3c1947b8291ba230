// Starting the station program and ending it at once (--version), as a
// whole process: the cost of loading it, which a headless station pays
// without the window system's libraries.
#include <benchmark/benchmark.h>

#include <string>

#include "process_run.h"

namespace {

void BM_StartAndExit(benchmark::State& state) {
  for (auto _ : state) {
    const tavro::bench::ProcessRun run = tavro::bench::RunProcess({TAVRO_PROGRAM_PATH, "--version"});
    if (run.seconds < 0) return state.SkipWithError("tavro --version failed");
    state.SetIterationTime(run.seconds);
  }
}
BENCHMARK(BM_StartAndExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
