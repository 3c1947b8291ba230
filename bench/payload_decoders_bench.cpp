// Payload decoders on the public sample packets with a full station table.
// The header split and the sender's row are the dispatcher's work and are
// done beforehand, so the figure is the decoders' share of the receive path
// (object rows and status rows are still looked up here).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_samples.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/payload.h"
#include "rx/rx_state.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

struct Prepared {
  std::string line;
  int source_end = 0;
  int payload_start = 0;
  std::string source;
  std::string dest;
};

std::vector<Prepared> SampleLines() {
  std::vector<Prepared> out;
  for (const std::string& line : test::SamplePacketLines()) {
    Prepared p;
    p.line = line;
    p.source_end = Instr(line, ">") - 1;
    p.payload_start = Instr(line, ":", 7);
    if (p.source_end < 3 || p.source_end > 10 || p.payload_start < p.source_end + 3) continue;
    p.source = CallKey(Left(line, p.source_end));
    p.dest = Fit(Mid(line, p.source_end + 2, 6), 9);
    out.push_back(std::move(p));
  }
  return out;
}

void FillTable(Station& st) {
  for (int i = 1; i <= 305; ++i) AddStation(st, CallKey("FILL" + std::to_string(i)));
}

void Decode(Station& st, const Prepared& p) {
  RxState& rx = st.rx;
  rx.Line = p.line;
  rx.SourceEnd = p.source_end;
  rx.PayloadStart = p.payload_start;
  rx.SourceCall = p.source;
  rx.DestCall = p.dest;
  rx.DataType = CharAt(p.line, p.payload_start + 1);
  rx.StatusChanged = -1;
  rx.ObjectFlag = rx.ObjectKilled = 0;
  rx.MicEVariant.clear();
  rx.MicEStatus.clear();
  st.core.CommitRequest = 0;
  st.core.CurrentSlot = 1;  // the sender's row is the dispatcher's work
  std::string_view payload = std::string_view(rx.Line).substr(static_cast<size_t>(rx.PayloadStart));
  if (!MicEVariantOf(payload).empty()) DecodeMicE(st, Mid(rx.Line, rx.SourceEnd + 2, 6));
  if (!DecodeObject(st)) DecodePosition(st);
  StoreBeacon(st);
}

void BM_PayloadDecoders(benchmark::State& state) {
  std::vector<Prepared> lines = SampleLines();
  if (lines.empty()) {
    state.SkipWithError("the sample packets are empty");
    return;
  }
  test::TestStation ts;
  ts.fake.platform.speaker = nullptr;  // the recording fake would keep every Morse cue
  Station& st = ts.st;
  st.core.UtcStamp = "211015z";
  FillTable(st);
  size_t n = 0;
  for (auto _ : state) {
    Decode(st, lines[n]);
    benchmark::DoNotOptimize(st.core.PrevLine.data());
    if (++n == lines.size()) n = 0;
    // Objects and waypoints add rows; keep the table between 200 and 300
    // rows without the cost of rebuilding it.
    if (st.table.StationCount > 300) st.table.StationCount = 200;
  }
  state.SetItemsProcessed(state.iterations());
}
[[maybe_unused]] const bool kRegistered =
    bench::IfSamples([] { benchmark::RegisterBenchmark("BM_PayloadDecoders", BM_PayloadDecoders); });

}  // namespace
}  // namespace tavro
