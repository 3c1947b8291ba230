// Where the programs find the shipped data tree: named outright, beside an
// installed program, or the build's own.
#include "app/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tavro {
namespace {

namespace fs = std::filesystem;

class FindDataDirTest : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tavro-datadir-XXXXXX";
    base_ = mkdtemp(tmpl);
    // An installed tree: prefix/bin/tavro and prefix/share/tavro/SYSTEM.
    fs::create_directories(base_ / "usr" / "bin");
    fs::create_directories(base_ / "usr" / "share" / "tavro" / "SYSTEM");
    // A prefix whose share/tavro is someone else's (no SYSTEM in it).
    fs::create_directories(base_ / "opt" / "bin");
    fs::create_directories(base_ / "opt" / "share" / "tavro");
  }
  void TearDown() override { fs::remove_all(base_); }
  std::string At(const std::string& rel) const { return (base_ / rel).string(); }

 private:
  fs::path base_;
};

TEST_F(FindDataDirTest, OverrideThenInstalledTreeThenBuiltIn) {
  struct Case {
    const char* name;
    std::string override, exe, expected;
  } cases[] = {
      {"the variable wins over an installed tree", "/elsewhere/data", At("usr/bin/tavro"), "/elsewhere/data"},
      {"an installed program finds share/tavro", "", At("usr/bin/tavro"), At("usr/share/tavro")},
      {"tavro-decode beside it finds the same", "", At("usr/bin/tavro-decode"), At("usr/share/tavro")},
      {"a share/tavro without SYSTEM is not taken", "", At("opt/bin/tavro"), "/built/data"},
      {"a program in the build tree falls back", "", At("build/src/tavro"), "/built/data"},
      {"no known program falls back", "", "", "/built/data"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindDataDir(c.override, c.exe, "/built/data"), c.expected) << c.name;
}

TEST(DataDir, ThisProcessTakesTheVariableAndElseTheBuildTree) {
  const char* saved = std::getenv(kDataDirVariable);
  const std::string kept = saved ? saved : "";
  setenv(kDataDirVariable, "/from/the/environment", 1);
  EXPECT_EQ(DataDir(), "/from/the/environment");
  setenv(kDataDirVariable, "", 1);
  // The test program is not installed: the tree the build was made from.
  EXPECT_EQ(DataDir(), TAVRO_DATA_DIR);
  if (saved) setenv(kDataDirVariable, kept.c_str(), 1); else unsetenv(kDataDirVariable);
}

}  // namespace
}  // namespace tavro
