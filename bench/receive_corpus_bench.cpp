// The receive path at APRS-IS scale, on one corpus of 100,000 lines from
// 16,000 stations (made by tools/corpus/make_corpus.py from the public
// samples): tavro-decode and Dire Wolf's decode_aprs as whole processes,
// side by side, with their peak memory; and decode + commit in this
// process with a full table of 306 and of 20,000 rows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_samples.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "process_run.h"
#include "rx/packet_input.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"

namespace {

using tavro::Station;

constexpr int kLines = 100000;
constexpr int kStations = 16000;
constexpr char kDecodeAprs[] = "/usr/bin/decode_aprs";

// The corpus, made once per run in the temporary directory.
const std::string& CorpusPath() {
  static const std::string path = [] {
    const std::string file = "/tmp/tavro-corpus-" + std::to_string(getpid()) + ".txt";
    const std::string command = std::string("python3 ") + TAVRO_SOURCE_DIR + "/tools/corpus/make_corpus.py --lines " +
                                std::to_string(kLines) + " --stations " + std::to_string(kStations) + " " +
                                tavro::test::SamplePacketsFile() + " > " + file;
    if (std::system(command.c_str()) != 0) return std::string();
    std::atexit([] { std::remove(CorpusPath().c_str()); });
    return file;
  }();
  return path;
}

using tavro::bench::ProcessRun;
using tavro::bench::RunProcess;

std::vector<std::string> DecodeAprsArgs() { return {kDecodeAprs, CorpusPath()}; }

std::vector<std::string> TavroDecodeArgs(int rows) {
  return {TAVRO_DECODE_PATH, "--utc", "2026-01-01T00:00:00", "--stations", std::to_string(rows), CorpusPath()};
}

// decode_aprs's best of three, the yardstick of the ratio.
double DecodeAprsSeconds() {
  static const double best = [] {
    double t = -1;
    for (int i = 0; i < 3; ++i) {
      const ProcessRun r = RunProcess(DecodeAprsArgs());
      if (r.seconds > 0 && (t < 0 || r.seconds < t)) t = r.seconds;
    }
    return t;
  }();
  return best;
}

void ReportProcess(benchmark::State& state, const std::vector<std::string>& args, bool ratio) {
  if (CorpusPath().empty()) {
    state.SkipWithError("the corpus could not be made");
    return;
  }
  if (access(args[0].c_str(), X_OK) != 0) {
    state.SkipWithError((args[0] + " not found").c_str());
    return;
  }
  long peak_kb = 0;
  double total_s = 0, best_s = -1;
  for (auto _ : state) {
    const ProcessRun r = RunProcess(args);
    if (r.seconds < 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(r.seconds);
    total_s += r.seconds;
    if (best_s < 0 || r.seconds < best_s) best_s = r.seconds;
    peak_kb = std::max(peak_kb, r.peak_kb);
  }
  const double mean_s = total_s / static_cast<double>(state.iterations());
  state.counters["lines_per_s"] = kLines / mean_s;
  state.counters["best_lines_per_s"] = kLines / best_s;
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
  // On a shared machine the best runs of both programs compare fairly.
  const double yardstick = ratio ? DecodeAprsSeconds() : -1;
  if (yardstick > 0) state.counters["x_decode_aprs"] = yardstick / best_s;
}

void BM_WholeProcessDecodeAprs(benchmark::State& state) { ReportProcess(state, DecodeAprsArgs(), false); }

void BM_WholeProcessTavroDecode(benchmark::State& state) {
  ReportProcess(state, TavroDecodeArgs(static_cast<int>(state.range(0))), true);
}

std::vector<std::string> CorpusLines() {
  std::vector<std::string> lines;
  std::ifstream in(CorpusPath(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Decode and commit, no display: the table filled first (by the corpus, then
// by calls no packet names) so every new call drops the oldest.
void BM_DecodeCommitCorpusFullTable(benchmark::State& state) {
  const std::vector<std::string> lines = CorpusLines();
  if (lines.empty()) {
    state.SkipWithError("the corpus could not be made");
    return;
  }
  tavro::test::TestStation ts;
  Station& st = ts.st;
  ts.fake.platform.screen = nullptr;
  ts.fake.platform.speaker = nullptr;  // the recording fake would keep every Morse cue
  st.table.StationCapacity = static_cast<int>(state.range(0));
  st.table.Create();
  st.core.TwoPages = 0;
  st.core.UtcStamp = "010000z";
  st.core.LocalStamp = "010000";
  st.table.StationLine[0] = tavro::Fit("N0CALL    @010000z0000.00N/00000.00W/PHG5230", 80);
  ts.fake.com[1].connect_notices = false;  // a "*** CON" line would start the terminal
  for (const std::string& line : lines) tavro::ReceiveTncLine(st, line);
  for (int i = 0; st.table.StationCount < st.table.StationCapacity - 1; ++i)
    tavro::AddStation(st, tavro::CallKey("ZZ" + std::to_string(i)));
  size_t k = 0;
  for (auto _ : state) {
    tavro::ReceiveTncLine(st, lines[k]);
    if (++k == lines.size()) k = 0;
  }
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rows"] = st.table.StationCount;
  // The whole bench process so far: the corpus in memory and the largest table.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["process_peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
// The corpus is made from the samples.
[[maybe_unused]] const bool kRegistered = tavro::bench::IfSamples([] {
  benchmark::RegisterBenchmark("BM_WholeProcessDecodeAprs", BM_WholeProcessDecodeAprs)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("BM_WholeProcessTavroDecode", BM_WholeProcessTavroDecode)
      ->Arg(306)
      ->Arg(20000)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark("BM_DecodeCommitCorpusFullTable", BM_DecodeCommitCorpusFullTable)->Arg(306)->Arg(20000);
});

}  // namespace
