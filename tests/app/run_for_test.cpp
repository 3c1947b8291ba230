// The station program as a process: what --run-for records at its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace tavro {
namespace {

// Binary mode keeps the PNG's bytes as they are; a file that cannot be opened gives "".
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RunFor, TheDumpAndSnapshotShowAMenuStillOpenWhenTheTimeRanOut) {
  // The process id keeps test runs going at the same time from sharing output files.
  const std::string base = ::testing::TempDir() + "tavro_run_for_" + std::to_string(getpid());
  const std::string dump = base + ".txt", png = base + ".png";
  // The only key is O, with none after it to close the menu, so it is still open when the five
  // seconds end.
  const std::string command = std::string(TAVRO_BINARY_DIR) + "/src/tavro --demo --headless --run-for 5 --keys O" +
                              " --text-dump " + dump + " --snapshot " + png + " > /dev/null 2>&1";
  // Waits for the program to exit, so both files can be read afterwards.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = ReadAll(dump);
  EXPECT_NE(text.find(" OPERATIONS:  ALARMSclear, COMM, Find, ReplayTrks, ShowALOHA, Unproto ? _"),
            std::string::npos)
      << text;
  // A PNG starts with the byte 0x89, so its letters are at offsets 1 to 3.
  EXPECT_EQ(ReadAll(png).substr(1, 3), "PNG");
  std::remove(dump.c_str());
  std::remove(png.c_str());
}

}  // namespace
}  // namespace tavro
