// Arbitrary bytes as a backup file, read into a fresh station and into one
// whose tables are already full (an append). The first byte picks the own
// call's match and the network name so both readings are reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/rx_state.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "store/store_state.h"
#include "support/fake_platform.h"

namespace {

using tavro::Station;

void Prepare(tavro::test::TestStation& ts, uint8_t bits, bool full) {
  Station& st = ts.st;
  st.core = tavro::CoreState{};
  st.settings = tavro::Settings{};
  st.store = tavro::StoreState{};
  st.table.Create();
  st.table.TrafficLines.assign(41, std::string(80, ' '));
  st.rx.ResourceLines.assign(10, std::string(70, ' '));
  ts.fake.files.files.clear();
  ts.fake.files.names.clear();
  ts.fake.files.MakeDir("BAKS");
  ts.fake.files.MakeDir("LAN");
  st.table.StationLine[0] = tavro::Fit(bits & 1 ? "N0CALL" : "W2AAA", 80);
  st.table.StatusLines[0] = st.table.StationLine[0];
  if (bits & 2) st.settings.LanPath = "LAN";
  if (!full) return;
  for (int i = 1; i <= st.table.StationCapacity; ++i)
    st.table.StationLine[static_cast<size_t>(i)] = tavro::Fit("S" + std::to_string(i), 80);
  st.table.StationCount = st.table.StationCapacity;
  st.table.StatusCount = st.table.StatusCapacity;
  st.table.MonitorCount = 176;
}

void Read(tavro::test::TestStation& ts, uint8_t bits, const std::string& input) {
  Station& st = ts.st;
  const std::string name = bits & 2 ? "LAN\\BACKUP.BK" : "BAKS\\BACKUP.BK";
  ts.fake.files.Write(name, input);
  tavro::ReadBackup(st, bits & 2 ? name : "BACKUP.BK");
  // What was read must write out and read back without trouble.
  const std::string again = tavro::BackupText(st);
  tavro::ReadBackupText(st, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static tavro::test::TestStation fresh;
  static tavro::test::TestStation full;
  fresh.fake.platform.screen = nullptr;
  full.fake.platform.screen = nullptr;
  const uint8_t bits = data[0];
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  Prepare(fresh, bits, false);
  Read(fresh, bits, input);
  Prepare(full, bits, true);
  Read(full, bits, input);
  return 0;
}
