// The receive path at APRS-IS scale, on corpora made by
// tools/corpus/make_corpus.py from the public samples (the samples
// repeated to 100,000 lines; 1,000,000 lines from 20,000 stations; 100,000
// lines from 16,000 stations): tavro-decode and Dire Wolf's decode_aprs as
// whole processes, side by side, with their peak memory; and decode +
// commit in this process with a full table of 306 and of 20,000 rows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

struct CorpusShape {
  int lines;
  int stations;  // 0: the samples' own calls, repeated
};
constexpr CorpusShape kCorpora[] = {{100000, 0}, {1000000, 20000}, {100000, 16000}};
constexpr int kSamplesRepeated = 0, kMillionLines = 1, kSixteenThousand = 2;
constexpr char kDecodeAprs[] = "/usr/bin/decode_aprs";

std::string MakeCorpus(int which) {
  const CorpusShape& shape = kCorpora[which];
  const std::string file = "/tmp/tavro-corpus-" + std::to_string(getpid()) + "-" + std::to_string(which) + ".txt";
  const std::string calls = shape.stations > 0 ? " --stations " + std::to_string(shape.stations) : " --keep-calls";
  const std::string command = std::string("python3 ") + TAVRO_SOURCE_DIR + "/tools/corpus/make_corpus.py --lines " +
                              std::to_string(shape.lines) + calls + " " + tavro::test::SamplePacketsFile() + " > " +
                              file;
  if (std::system(command.c_str()) != 0) return std::string();
  return file;
}

// Each corpus, made once per run in the temporary directory and removed at
// the end.
std::string corpus_paths[std::size(kCorpora)];
bool corpus_made[std::size(kCorpora)] = {};

void RemoveCorpora() {
  for (const std::string& path : corpus_paths)
    if (!path.empty()) std::remove(path.c_str());
}

const std::string& CorpusPath(int which) {
  if (!corpus_made[which]) {
    static const bool removed_at_exit = std::atexit(RemoveCorpora) == 0;
    (void)removed_at_exit;
    corpus_made[which] = true;
    corpus_paths[which] = MakeCorpus(which);
  }
  return corpus_paths[which];
}

using tavro::bench::ProcessRun;
using tavro::bench::RunProcess;

std::vector<std::string> DecodeAprsArgs(int which) { return {kDecodeAprs, CorpusPath(which)}; }

std::vector<std::string> TavroDecodeArgs(int which, int rows) {
  return {TAVRO_DECODE_PATH, "--utc", "2026-01-01T00:00:00", "--stations", std::to_string(rows), CorpusPath(which)};
}

// decode_aprs's best of three on the corpus, the yardstick of the ratio.
double DecodeAprsSeconds(int which) {
  static double best[std::size(kCorpora)] = {};
  if (best[which] == 0) {
    best[which] = -1;
    for (int i = 0; i < 3; ++i) {
      const ProcessRun r = RunProcess(DecodeAprsArgs(which));
      if (r.seconds > 0 && (best[which] < 0 || r.seconds < best[which])) best[which] = r.seconds;
    }
  }
  return best[which];
}

void ReportProcess(benchmark::State& state, int which, const std::vector<std::string>& args, bool ratio) {
  if (CorpusPath(which).empty()) {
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
  const double lines = kCorpora[which].lines;
  state.counters["lines_per_s"] = lines / mean_s;
  state.counters["best_lines_per_s"] = lines / best_s;
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024;
  // On a shared machine the best runs of both programs compare fairly.
  const double yardstick = ratio ? DecodeAprsSeconds(which) : -1;
  if (yardstick > 0) state.counters["x_decode_aprs"] = yardstick / best_s;
}

// Args: the corpus (its place in kCorpora), and the table rows.
void BM_WholeProcessDecodeAprs(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  ReportProcess(state, which, DecodeAprsArgs(which), false);
}

void BM_WholeProcessTavroDecode(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  ReportProcess(state, which, TavroDecodeArgs(which, static_cast<int>(state.range(1))), true);
}

std::vector<std::string> CorpusLines() {
  std::vector<std::string> lines;
  std::ifstream in(CorpusPath(kSixteenThousand), std::ios::binary);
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
      ->Arg(kSamplesRepeated)
      ->Arg(kMillionLines)
      ->Arg(kSixteenThousand)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("BM_WholeProcessTavroDecode", BM_WholeProcessTavroDecode)
      ->Args({kSamplesRepeated, 20000})
      ->Args({kMillionLines, 20000})
      ->Args({kSixteenThousand, 306})
      ->Args({kSixteenThousand, 20000})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark("BM_DecodeCommitCorpusFullTable", BM_DecodeCommitCorpusFullTable)->Arg(306)->Arg(20000);
});

}  // namespace
