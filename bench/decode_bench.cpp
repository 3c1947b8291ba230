// Lines per second through DecodePacket and the commit, on real-world
// captures, with a full station table and no display.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_samples.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/packet_input.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"

namespace {

using tavro::Station;

// A station with no screen, its clock stamps set, receiving.
struct BenchStation {
  BenchStation() {
    ts.fake.platform.screen = nullptr;
    ts.fake.platform.speaker = nullptr;  // the recording fake would keep every Morse cue
    st.core.TwoPages = 0;
    st.core.UtcStamp = "211015z";
    st.core.LocalStamp = "211015";
    st.core.Now = 36900;
    st.table.StationLine[0] = tavro::Fit("N0CALL    @211015z0000.00N/00000.00W/PHG5230", 80);
    ts.fake.com[1].connect_notices = false;  // a "*** CON" line would start the terminal
  }
  void Receive(const std::string& line) {
    st.core.Now += 1;
    if (st.core.Now >= 86400) st.core.Now -= 86400;
    tavro::ReceiveTncLine(st, line);
  }
  // Fills the remaining rows with stations that no packet names.
  void FillTable() {
    for (int i = 0; st.table.StationCount < st.table.StationCapacity - 1; ++i)
      tavro::AddStation(st, tavro::CallKey("ZZ" + std::to_string(i)));
  }
  tavro::test::TestStation ts;
  Station& st = ts.st;
};

// The lines of the captures whose stations and objects fit in the table
// together (about 300 rows): every line finds its row in a full table.
std::vector<std::string> ResidentSet(const std::vector<std::string>& samples) {
  BenchStation probe;
  std::vector<std::string> set;
  for (const std::string& line : samples) {
    probe.Receive(line);
    if (probe.st.table.StationCount >= 290) break;
    set.push_back(line);
  }
  return set;
}

// Steady traffic: the heard stations are all in the full table.
void BM_DecodeResidentFullTable(benchmark::State& state) {
  const std::vector<std::string> samples = tavro::test::SamplePacketLines();
  if (samples.empty()) return state.SkipWithError("the sample packets are empty");
  const std::vector<std::string> set = ResidentSet(samples);
  BenchStation b;
  for (const std::string& line : set) b.Receive(line);
  b.FillTable();
  size_t k = 0;
  for (auto _ : state) {
    b.Receive(set[k]);
    if (++k == set.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Every capture in turn: far more stations than rows, so new stations keep
// pushing the oldest out of the full table.
void BM_DecodeAllSamplesOverflowing(benchmark::State& state) {
  const std::vector<std::string> samples = tavro::test::SamplePacketLines();
  if (samples.empty()) return state.SkipWithError("the sample packets are empty");
  BenchStation b;
  b.FillTable();
  size_t k = 0;
  for (auto _ : state) {
    b.Receive(samples[k]);
    if (++k == samples.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

[[maybe_unused]] const bool kRegistered = tavro::bench::IfSamples([] {
  benchmark::RegisterBenchmark("BM_DecodeResidentFullTable", BM_DecodeResidentFullTable);
  benchmark::RegisterBenchmark("BM_DecodeAllSamplesOverflowing", BM_DecodeAllSamplesOverflowing);
});

}  // namespace
