// The backup of a full station table: building its text, reading it back,
// and the whole save on disk (temporary file, flush, rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/station_table.h"
#include "core/text.h"
#include "platform/posix/posix_files.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "support/fake_platform.h"

namespace {

using tavro::Fit;

// Fills the rows directly rather than through AddStation, so the three counts have to be set by
// hand. Row 0 is left alone, and because the last index equals StationCapacity, the arrays need
// one element more than that.
void FillTable(tavro::Station& st) {
  tavro::StationTable& t = st.table;
  for (int i = 1; i <= t.StationCapacity; ++i) {
    const size_t r = static_cast<size_t>(i);
    // The inner Fit makes the call 9 wide, so the @ falls in column 11 for S1 and S300 alike.
    t.StationLine[r] = Fit(Fit("S" + std::to_string(i), 9) + " @231200z3858.00N/07629.00W>PHG5130/station " + std::to_string(i), 80);
    t.StationPath[r] = Fit("APRS,WIDE1-1,WIDE2-1", 50);
    t.StationCounters[r] = Fit("counters", 23);
  }
  t.StationCount = t.StationCapacity;
  for (int i = 1; i <= 170; ++i) t.StatusLines[static_cast<size_t>(i)] = Fit("S" + std::to_string(i) + " 231200 >status", 80);
  t.StatusCount = 170;
  for (int i = 1; i <= 176; ++i) t.MonitorLines[static_cast<size_t>(i)] = Fit("M 231200 :monitor", 80);
  t.MonitorCount = 176;
}

void BM_BackupText(benchmark::State& state) {
  tavro::test::TestStation ts;
  FillTable(ts.st);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = tavro::BackupText(ts.st);
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_BackupText);

void BM_ReadFullBackup(benchmark::State& state) {
  tavro::test::TestStation source;
  FillTable(source.st);
  const std::string text = tavro::BackupText(source.st);
  tavro::test::TestStation ts;
  for (auto _ : state) {
    // Clearing is part of the measured time; without it each read would start on the rows of the
    // one before.
    tavro::ClearTables(ts.st);
    tavro::ReadBackupText(ts.st, text);
    benchmark::DoNotOptimize(ts.st.table.StationCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadFullBackup);

void BM_SaveFullBackupOnDisk(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The process id in the name keeps two runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("tavro-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "BAKS");
  // Declared before the station that points to it, so it is destroyed after it.
  tavro::PosixFiles files(dir.string());
  tavro::test::TestStation ts;
  ts.fake.platform.files = &files;
  ts.fake.platform.screen = nullptr;
  FillTable(ts.st);
  for (auto _ : state) {
    // Set again for each save, so every pass starts from the same name whatever the last one left
    // there.
    ts.st.core.FileName = "BAKS\\BACKUP.BK";
    tavro::WriteBackup(ts.st);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveFullBackupOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
