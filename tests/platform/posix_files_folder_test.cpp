// The operator's other folders, and what killed writes leave behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/error.h"
#include "platform/posix/posix_files.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

struct TempTree {
  // The process id keeps test runs side by side out of each other's folders; within one process
  // both tests use the same path, one after the other.
  TempTree() : root(fs::temp_directory_path() / ("tavro-folder-" + std::to_string(getpid()))) {
    // A run that died before its destructor may have left this path behind; remove_all does
    // nothing when it is absent.
    fs::remove_all(root);
    fs::create_directories(root / "work" / "LAN");
    fs::create_directories(root / "shared");
  }
  ~TempTree() { fs::remove_all(root); }
  fs::path root;
};

TEST(PosixFilesFolder, OtherFoldersKeepTheSameRules) {
  TempTree t;
  PosixFiles work((t.root / "work").string());
  std::unique_ptr<Files> shared = work.OpenFolder((t.root / "shared").string());
  ASSERT_TRUE(shared);
  shared->Write("BACKUP.BK", "x\n");
  EXPECT_TRUE(fs::exists(t.root / "shared" / "BACKUP.BK"));
  EXPECT_THROW(shared->Write("..\\ESCAPE", "x"), PlatformError);
  // A relative folder is inside the working directory.
  std::unique_ptr<Files> lan = work.OpenFolder("LAN");
  lan->Write("B.BK", "y\n");
  EXPECT_TRUE(fs::exists(t.root / "work" / "LAN" / "B.BK"));
  try {
    work.OpenFolder((t.root / "missing").string());
    // Reached only when OpenFolder returns normally, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), errc::kPathNotFound);
  }
}

TEST(PosixFilesFolder, WriteRemovesTheTemporaryFilesOfKilledWrites) {
  TempTree t;
  PosixFiles work((t.root / "work").string());
  // The first two are the target's name plus six letters or digits. The third belongs to another
  // file, and the fourth ends in nine characters with a dash.
  for (const char* name : {".B.BK.abc123", ".B.BK.XYZ789", ".OTHER.BK.abc123", ".B.BK.long-name"})
    std::ofstream(t.root / "work" / "LAN" / name) << "part";
  work.Write("LAN\\B.BK", "whole\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(t.root / "work" / "LAN")) left.push_back(e.path().filename().string());
  // directory_iterator promises no order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".B.BK.long-name", ".OTHER.BK.abc123", "B.BK"}));
}

}  // namespace
}  // namespace tavro
