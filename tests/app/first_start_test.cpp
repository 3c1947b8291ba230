// The station as a process on its first start and at a save, read from its
// screen: each text in its own field, each question showing its default
// once, and a notice that lasts as long as what it announces.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "core/text.h"
#include "support/test_paths.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

class FirstStartTest : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tavro-first-XXXXXX";
    base_ = mkdtemp(tmpl);
    work_ = base_ / "work";
    fs::copy(test::SourceDir() + "/data", work_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(base_); }

  // The rows of the screen at the end of a run typing keys.
  std::vector<std::string> Run(double seconds, const std::string& keys) {
    const std::string command = "timeout -s KILL 120 " + std::string(TAVRO_BINARY_DIR) +
                                "/src/tavro --headless --run-for " + std::to_string(seconds) + " --workdir " +
                                work_.string() + " --keys '" + keys + "' --text-dump " + (base_ / "dump.txt").string() +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::istringstream in(test::ReadWholeFile(base_ / "dump.txt"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
  }

  fs::path base_, work_;
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(FirstStartTest, TopRowHoldsOnlyTheMissingFileMarkAndTheDefaultShowsOnce) {
  // The call, single port, no TNC: the clock question is open.
  const std::vector<std::string> rows = Run(5, "N0CALL{ENTER}{WAIT:1}{ENTER}{WAIT:1}0{ENTER}{WAIT:1}");
  ASSERT_GE(rows.size(), 43u);
  EXPECT_EQ(rows[0], std::string(60, ' ') + Fit("CFIG860.APZNotFnd", 20));
  std::string prompt;
  for (const std::string& row : rows)
    if (row.find("(Z)ulu") != std::string::npos) prompt = RTrim(row);
  EXPECT_EQ(prompt, " PC clock in (Z)ulu or (L)ocal? [L]");
}

TEST_F(FirstStartTest, SavingConfigLastsAsLongAsTheSave) {
  std::ofstream(work_ / "CFIG860.APZ", std::ios::binary) << DemoConfigText();
  auto screen_of = [](const std::vector<std::string>& rows) {
    std::string screen;
    for (const std::string& row : rows) screen += row + "\n";
    return screen;
  };
  // SETUP, SAVE: the extension is asked for...
  const std::string asked = screen_of(Run(9, "{WAIT:3}{ALT-S}{WAIT:2}S{WAIT:2}"));
  ASSERT_NE(asked.find("Enter an alternate CFIGfile extension"), std::string::npos) << asked;
  // ...and once it is given, the save is done and says so no longer.
  const std::string saved = screen_of(Run(11, "{WAIT:3}{ALT-S}{WAIT:2}S{WAIT:2}{ENTER}{WAIT:3}"));
  EXPECT_EQ(Count(saved, "Saving Config"), 0u) << saved;
  EXPECT_EQ(Count(saved, "CFIGfile extension"), 0u) << saved;
}

}  // namespace
}  // namespace tavro
