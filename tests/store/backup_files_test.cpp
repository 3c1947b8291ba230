// Backups on the real file system: names from outside stay inside the
// working directory, and a reader never sees half a network backup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/station_table.h"
#include "core/text.h"
#include "platform/posix/posix_files.h"
#include "store/backup_copies.h"
#include "store/backup_dialogs.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

// Runs a station on the real file system. PosixFiles is rooted at work, inside a folder named
// after the process, so runs at the same time stay apart and a file written one level above work
// still lies under root. Row 0 of StationLine is the station's own and is not counted in
// StationCount.
struct DiskStation {
  DiskStation() : root(fs::temp_directory_path() / ("tavro-bk-" + std::to_string(getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root / "work" / "BAKS");
    fs::create_directories(root / "work" / "HSTS");
    fs::create_directories(root / "work" / "LOGS");
    files = std::make_unique<PosixFiles>((root / "work").string());
    // The platform holds a raw pointer; files is declared before t and is therefore destroyed
    // after it.
    t.fake.platform.files = files.get();
    answers.Install(t.st);
    t.st.table.StationLine[0] = Fit("N0CALL", 80);
    t.st.table.StationCount = 1;
    t.st.table.StationLine[1] = Fit("W2AAA     >231200z4000.00N/07600.00W-x", 80);
  }
  ~DiskStation() { fs::remove_all(root); }
  fs::path root;
  std::unique_ptr<PosixFiles> files;
  test::TestStation t;
  test::ScriptedAnswers answers;
};

// Every regular file under a folder.
std::vector<std::string> FilesUnder(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BackupFiles, OperatorNamesNeverLeaveTheWorkingDirectory) {
  DiskStation d;
  for (const char* name : {"..\\..\\EVIL", "../EVIL.BK", "\\EVIL", "C:EVIL", "/tmp/EVIL", "SUB\\..\\..\\EVIL"}) {
    d.answers.answers = {name};
    SaveAsStamped(d.t.st);
  }
  d.answers.answers = {"GOOD"};
  SaveAsStamped(d.t.st);
  // Listing from root and not from work also shows a file that climbed out one level. The exact
  // match demands that GOOD is the sole file left after seven tries.
  EXPECT_EQ(FilesUnder(d.root), std::vector<std::string>{"work/BAKS/GOOD.BK"});
}

TEST(BackupFiles, EachDamagedBackupIsKeptUpToTheirBound) {
  DiskStation d;
  d.t.st.table.StationCount = 0;
  // Damaged starts one after another: each copy is kept, the oldest go
  // past the bound.
  for (int i = 0; i < 7; ++i) {
    const std::string text = "p,W2BBB     >231200z\n\x01\x02garbage " + std::to_string(i) + "\n";
    // The unnamed stream closes at the end of this statement, so the whole text is written before
    // ReadBackup opens the file.
    std::ofstream(d.root / "work" / "BAKS" / "BACKUP.BK") << text;
    // Time has to move between the reads: the checks below take the first and last sorted .BAD
    // names for the oldest and newest copies.
    d.t.fake.clock.Advance(1);
    ReadBackup(d.t.st, "BACKUP.BK");
    EXPECT_EQ(d.t.st.table.StationCount, 1);
    ClearTables(d.t.st);
  }
  std::vector<std::string> kept;
  for (const std::string& f : FilesUnder(d.root / "work" / "BAKS"))
    if (f.ends_with(".BAD")) kept.push_back(f);
  ASSERT_EQ(kept.size(), kKeptBackupCopies);
  std::ifstream newest(d.root / "work" / "BAKS" / kept.back());
  std::string last((std::istreambuf_iterator<char>(newest)), std::istreambuf_iterator<char>());
  EXPECT_NE(last.find("garbage 6"), std::string::npos);
  std::ifstream oldest(d.root / "work" / "BAKS" / kept.front());
  std::string first((std::istreambuf_iterator<char>(oldest)), std::istreambuf_iterator<char>());
  // Seven copies, 0 to 6, were made and 2 is the oldest left, so 0 and 1 were removed and five
  // remain.
  EXPECT_NE(first.find("garbage 2"), std::string::npos);
}

TEST(BackupFiles, ReaderOfTheNetworkFolderNeverSeesHalfAFile) {
  DiskStation d;
  fs::create_directories(d.root / "lan");
  Station& st = d.t.st;
  st.settings.LanPath = (d.root / "lan").string();
  for (int i = 1; i <= 300; ++i) st.table.StationLine[static_cast<size_t>(i)] = Fit("S" + std::to_string(i) + " row", 80);
  st.table.StationCount = 300;
  const std::string whole = BackupText(st);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // Each thread has its own PosixFiles; they share the file on disk, the atomic flag and a text
    // that neither changes.
    PosixFiles lan((d.root / "lan").string());
    for (int i = 0; i < 200; ++i) lan.Write("BACKUP.BK", whole);
    done = true;
  });
  int reads = 0;
  int partial = 0;
  PosixFiles lan((d.root / "lan").string());
  // Runs until the writer is done and one read has succeeded; the cap on n ends it if no read ever
  // does.
  for (long n = 0; (!done || reads == 0) && n < 10000000; ++n) {
    try {
      // When Read throws, as it may before the first write, both counters are skipped.
      if (lan.Read("BACKUP.BK") != whole) ++partial;
      ++reads;
    } catch (const PlatformError&) {
    }
  }
  writer.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(partial, 0);
}

}  // namespace
}  // namespace tavro
