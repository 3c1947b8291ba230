// tavro-decode as a process: one output line per input line, the simulated
// clock, the own call, the final table, and any bytes on its input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/station.h"
#include "core/text.h"
#include "rx/rx_state.h"
#include "station/whole_station.h"
#include "store/config.h"
#include "support/test_paths.h"

namespace tavro::test {
namespace {

std::string ToolPath() { return std::string(TAVRO_BINARY_DIR) + "/src/tavro-decode"; }

// status keeps what pclose returns, so 0 means a normal end with exit code 0; -1 stays when popen
// fails.
struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;
};

// Runs the tool through the shell and gathers its standard output; standard error is not
// collected. The input file must be complete before popen and is removed only after pclose has
// waited for the tool to end.
ToolRun RunTool(const std::string& args, const std::string& input) {
  // One input file per test: ctest runs the tests in parallel.
  const std::string in_path = ::testing::TempDir() + "tavro_decode_" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                              std::to_string(getpid()) + ".txt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the tool starts. Binary mode keeps CR LF pairs and odd bytes as given.
  std::ofstream(in_path, std::ios::binary) << input;
  ToolRun run;
  std::FILE* out = popen((ToolPath() + " " + args + " < " + in_path).c_str(), "r");
  if (!out) return run;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
  run.status = pclose(out);
  std::remove(in_path.c_str());
  std::istringstream split(text);
  // A last line without a line feed still counts, and a closing line feed adds no empty line.
  for (std::string line; std::getline(split, line);) run.lines.push_back(line);
  return run;
}

TEST(DecodeTool, OneLineEachWithMarkSlotAndRow) {
  // The two lines answered with -1 take no table row, so K1ABC gets slot 2, right after N0CALL-9
  // in slot 1. Its line has no line feed, yet it is answered.
  const ToolRun run = RunTool("--utc 2026-12-21T10:15:00 --call OWN-1",
                              "N0CALL-9>APRS,WIDE2-1:!4903.50N/07201.75W-Test\r\n"
                              "AB>APRS:hello\n"
                              "OWN-1>APRS:>me\n"
                              "K1ABC>APRS:>no end");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_EQ(run.lines[0], "Pos:\t1\tN0CALL-9  !211015z4903.50N/07201.75W-Test");
  EXPECT_EQ(run.lines[1], "No>:\t-1\t");
  EXPECT_EQ(run.lines[2], "My:\t-1\t");
  EXPECT_EQ(run.lines[3], "New:\t2\tK1ABC     @211015z0000.00N/00000.00W/");
}

TEST(DecodeTool, StepAdvancesTheClockBetweenLines) {
  const std::string twice = "K1ABC>APRS:!4903.50N/07201.75W-x\nK1ABC>APRS:!4903.50N/07201.75W-x\n";
  const ToolRun same = RunTool("--utc 2026-12-21T23:59:30", twice);
  ASSERT_EQ(same.lines.size(), 2u);
  EXPECT_EQ(same.lines[1].substr(0, 5), "DUP:\t");
  // 23:59:30 plus 40 seconds is 00:00:10 on the 22nd, so the second stamp is 220000z. The first
  // line keeps 212359z because the step comes between lines. The repeat then counts as a position
  // again, in the same slot, instead of DUP.
  const ToolRun stepped = RunTool("--utc 2026-12-21T23:59:30 --step 40", twice);
  ASSERT_EQ(stepped.lines.size(), 2u);
  EXPECT_EQ(stepped.lines[0], "Pos:\t1\tK1ABC     !212359z4903.50N/07201.75W-x");
  EXPECT_EQ(stepped.lines[1], "Pos:\t1\tK1ABC     !220000z4903.50N/07201.75W-x");
}

TEST(DecodeTool, TablePrintsEveryRowAfterTheLines) {
  const ToolRun run = RunTool("--utc 2026-12-21T10:15:00 --table",
                              "K1ABC>APRS:!4903.50N/07201.75W-x\nK2ABC>APRS:>status\n");
  // Two answer lines, then rows 0 to 2: the own row, here N0CALL by default, and the two stations
  // heard.
  ASSERT_EQ(run.lines.size(), 5u);
  EXPECT_EQ(run.lines[2], "N0CALL    @211015z0000.00N/00000.00W/PHG5230");
  EXPECT_EQ(run.lines[3], "K1ABC     !211015z4903.50N/07201.75W-x");
  EXPECT_EQ(run.lines[4], "K2ABC     @211015z0000.00N/00000.00W/");
}

TEST(DecodeTool, AnyBytesAndVeryLongLines) {
  std::string junk;
  // 37 is odd, so 256 steps in a row give each byte value once and 4096 give each 16 times, line
  // feeds and zero bytes among them.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
  junk += "\n" + std::string(100000, '>') + "\nK1ABC>APRS:}" + std::string(3000, '}') + ":";
  const ToolRun run = RunTool("--utc 2026-12-21T10:15:00", junk);
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.lines.empty());
}

// The input is read 64 KiB at a time: a line cut by the end of a read, or a
// CR LF pair cut between two, is still one line.
TEST(DecodeTool, LinesCutByTheEndOfARead) {
  constexpr size_t kRead = 65536;
  struct Case {
    const char* name;
    size_t start;  // where the K1ABC line begins
    const char* end;
  };
  // Counting from 0, a start at 65531 puts the five letters of K1ABC in the first read and the
  // rest in the second. From 65517 the 18 characters of the packet end at 65534, so CR is byte
  // 65535, the last of the first read, and LF opens the second.
  const Case cases[] = {{"line cut", kRead - 5, "\n"}, {"CR LF cut", kRead - 19, "\r\n"}};
  for (const Case& c : cases) {
    std::string input;
    const std::string filler = "AB>APRS:" + std::string(91, 'x') + "\n";
    while (input.size() + filler.size() <= c.start - 10) input += filler;
    const size_t fillers = input.size() / filler.size();
    input += "AB>APRS:" + std::string(c.start - input.size() - 9, 'x') + "\n";
    ASSERT_EQ(input.size(), c.start);
    input += "K1ABC>APRS:>status" + std::string(c.end) + "K2ABC>APRS:>status\n";
    const ToolRun run = RunTool("--utc 2026-12-21T10:15:00", input);
    // The three extra lines are the shorter AB line, K1ABC and K2ABC. AB lines take no slot, so
    // the two calls get 1 and 2.
    ASSERT_EQ(run.lines.size(), fillers + 3) << c.name;
    EXPECT_EQ(run.lines[fillers + 1], "New:\t1\tK1ABC     @211015z0000.00N/00000.00W/") << c.name;
    EXPECT_EQ(run.lines[fillers + 2], "New:\t2\tK2ABC     @211015z0000.00N/00000.00W/") << c.name;
  }
}

// The station's built-in Other/APRS filter: a packet to a destination
// that is no APRS one is refused, as a running station would.
TEST(DecodeTool, StartsFromTheStationDefaultsAndReadsAConfiguration) {
  const std::string lines = "K1ABC>XYZZY:>hello there\nK1ABC>APRS:>hello there\n";
  const ToolRun plain = RunTool("--utc 2026-12-21T10:15:00", lines);
  ASSERT_EQ(plain.lines.size(), 2u);
  EXPECT_EQ(plain.lines[0], "To?\t-1\t");
  EXPECT_EQ(plain.lines[1], "New:\t1\tK1ABC     @211015z0000.00N/00000.00W/");

  // A configuration with the filter off, a zone and an own station.
  Platform none;
  WholeStation cfg(none);
  cfg.table.Create();
  // This row makes CFG-7 the own station, so its packet below is answered My: without --call.
  cfg.table.StationLine[0] = Fit("CFG-7     @000000z3858.80N/07629.00W-PHG2000/x", 80);
  cfg.rx.AprsOnlyFilter = 0;
  cfg.settings.TimeZone = -5;
  const std::string path = ::testing::TempDir() + "tavro_decode_cfg_" + std::to_string(getpid()) + ".APZ";
  std::ofstream(path, std::ios::binary) << ConfigText(cfg);
  const ToolRun configured = RunTool("--utc 2026-12-21T10:15:00 --table --config " + path, lines + "CFG-7>APRS:>me\n");
  std::remove(path.c_str());
  ASSERT_EQ(configured.status, 0);
  // Three answers and two rows. With the filter off, the packet to XYZZY that was refused above
  // now gives K1ABC slot 1.
  ASSERT_EQ(configured.lines.size(), 5u);
  EXPECT_EQ(configured.lines[0], "New:\t1\tK1ABC     @211015z0000.00N/00000.00W/");
  EXPECT_EQ(configured.lines[2], "My:\t-1\t");
  // The clock stays UTC; the own row comes from the configuration.
  EXPECT_EQ(configured.lines[3], "CFG-7     @211015z3858.80N/07629.00W-PHG2000/x");

  EXPECT_NE(RunTool("--config /nonexistent/CFIG860.APZ", "").status, 0);
  const ToolRun help = RunTool("--help", "");
  EXPECT_EQ(help.status, 0);
  std::string all;
  for (const std::string& l : help.lines) all += l + "\n";
  EXPECT_NE(all.find("--config FILE"), std::string::npos);
}

TEST(DecodeTool, BadOptionsAreRefused) {
  EXPECT_NE(RunTool("--utc yesterday", "").status, 0);
  EXPECT_NE(RunTool("--frobnicate", "").status, 0);
}

}  // namespace
}  // namespace tavro::test
