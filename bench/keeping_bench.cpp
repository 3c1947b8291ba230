// What keeping the station's data costs: a checkpoint of a full
// 20,000-row table on disk, and the bytes history and monitor logging
// write for the bytes their files hold.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/station_table.h"
#include "core/text.h"
#include "platform/posix/posix_files.h"
#include "store/checkpoint.h"
#include "store/history_log.h"
#include "support/fake_platform.h"

namespace {

using tavro::Fit;

void FillTable(tavro::Station& st, int rows) {
  tavro::StationTable& t = st.table;
  t.StationCapacity = rows;
  t.Create();
  for (int i = 1; i <= rows; ++i) {
    const size_t r = static_cast<size_t>(i);
    t.StationLine[r] = Fit(Fit("S" + std::to_string(i), 9) + " @231200z3858.00N/07629.00W>PHG5130/station " + std::to_string(i), 80);
    t.StationPath[r] = Fit("APRS,WIDE1-1,WIDE2-1", 50);
    t.StationCounters[r] = Fit("counters", 23);
  }
  t.StationCount = rows;
}

// The checkpoint as the tick writes it: the text, the temporary file, the
// flush to disk and the rename. One row changes each time, so none is
// skipped as unchanged.
void BM_Checkpoint20000Rows(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tavro-bench-ckpt-" + std::to_string(getpid()));
  fs::create_directories(dir / "BAKS");
  tavro::PosixFiles files(dir.string());
  tavro::test::TestStation ts;
  ts.fake.platform.files = &files;
  FillTable(ts.st, 20000);
  int n = 0;
  for (auto _ : state) {
    tavro::SetMid(ts.st.table.StationLine[1], 38, std::to_string(++n));
    tavro::SaveCheckpoint(ts.st);
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(dir / "BAKS" / "BACKUP.BK"));
  fs::remove_all(dir);
}
BENCHMARK(BM_Checkpoint20000Rows)->Unit(benchmark::kMillisecond);

// Files in memory that count every byte handed to them.
class CountingFiles : public tavro::test::MemoryFiles {
 public:
  void Write(std::string_view path, std::string_view data) override {
    written += data.size();
    MemoryFiles::Write(path, data);
  }
  void Append(std::string_view path, std::string_view data) override {
    written += data.size();
    MemoryFiles::Append(path, data);
  }
  size_t Held() const {
    size_t n = 0;
    for (const auto& f : files) n += f.second.size();
    return n;
  }
  size_t written = 0;
};

// A minute of 1,000 position changes a second with Log on: the history
// buffer flushes every 160 rows, the monitor log at every request of the
// scroll-back, all into the minute's two files. written_per_held is the
// bytes written for each byte the files hold; rewrite_per_held what
// rewriting each file whole at every write (read back first for the
// history, a 176-row snapshot for the monitor log) would have written.
void BM_HistoryLoggingOneMinute(benchmark::State& state) {
  double ratio = 0, held = 0, rewrite = 0;
  for (auto _ : state) {
    tavro::test::TestStation ts;
    CountingFiles files;
    files.MakeDir("HSTS");
    files.MakeDir("LOGS");
    ts.fake.platform.files = &files;
    ts.st.settings.LogEnabled = -1;
    ts.st.core.LocalStamp = "231415";
    tavro::CoreState& c = ts.st.core;
    size_t rewritten = 0;
    auto flush = [&] {
      tavro::FlushHistory(ts.st);
      rewritten += files.Read("HSTS\\TK231415.HST").size();
    };
    for (int i = 1; i <= 60000; ++i) {
      const std::string row = Fit("S" + std::to_string(i % 5000), 9) + " @231415z3858.00N/07629.00W>moving " + std::to_string(i);
      c.HistoryBuffer[static_cast<size_t>(++c.HistoryCount)] = Fit(row, 80);
      if (c.HistoryCount >= 159) flush();
      if (i % 10 == 0) tavro::AddMonitorLine(ts.st, Fit("S" + std::to_string(i), 9) + " 231415 >status " + std::to_string(i));
      if (ts.st.table.MonitorSaveRequest) {
        ts.st.table.MonitorSaveRequest = 0;
        tavro::WriteMonitorLog(ts.st);
        for (int r = 1; r <= ts.st.table.MonitorCount; ++r)
          rewritten += tavro::RTrim(ts.st.table.MonitorLines[static_cast<size_t>(r)]).size() + 1;
      }
    }
    flush();
    held = static_cast<double>(files.Held());
    ratio = static_cast<double>(files.written) / held;
    rewrite = static_cast<double>(rewritten) / held;
  }
  state.counters["file_bytes"] = held;
  state.counters["written_per_held"] = ratio;
  state.counters["rewrite_per_held"] = rewrite;
}
BENCHMARK(BM_HistoryLoggingOneMinute)->Unit(benchmark::kMillisecond);

}  // namespace
