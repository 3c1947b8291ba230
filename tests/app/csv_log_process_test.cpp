// The running station with CONTROLS Log on: the packets a replayed TNC
// prints come out in the day's CSV log, which Python's csv module reads
// back field for field.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "core/text.h"
#include "store/config.h"
#include "store/ports_file.h"
#include "support/fake_platform.h"
#include "support/test_paths.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

// Runs the real program on a replay file made here, then compares what Python reads from the log
// with the lines that went in.
TEST(CsvLogProcess, TheRunningStationLogsEachPacketItHears) {
  const DemoSetup demo = PrepareDemo(TAVRO_SOURCE_DIR "/data", std::time(nullptr));
  const fs::path dir = demo.workdir;
  test::TestStation t;
  ReadConfigText(t.st, DemoConfigText());
  t.st.settings.LogEnabled = -1;
  // Replaces the configuration PrepareDemo wrote: the demo's own text, read into a station and
  // written out again with only the log switched on.
  std::ofstream(dir / "CFIG860.APZ", std::ios::binary) << ConfigText(t.st);
  const std::vector<std::string> heard = {
      "Q3ONE-9>APRS,Q3DIG*,WIDE2-1:!3858.50N/07629.00W>088/036/A=000120 \"quoted\", and more",
      std::string("Q3TWO>APRS:>status\x01\x1b with, commas"),
      "Q3THREE>APRS,qAR,Q3IGT:=3859.00N/07630.00W-home",
  };
  std::string replay;
  // Each replay line is a delay in seconds, a tab and the packet. Three delays of 0.5 are over
  // after 1.5 s at the latest, well inside the 5 s run.
  for (const std::string& line : heard) replay += "0.5\t" + line + "\n";
  std::ofstream(dir / "DEMO" / "MINE.RPL", std::ios::binary) << replay;
  PortUris uris;
  uris[1] = "replay:" + (dir / "DEMO" / "MINE.RPL").string();
  std::ofstream(dir / kPortsFileName, std::ios::binary) << PortUrisText(uris);

  ASSERT_EQ(std::system((std::string(TAVRO_BINARY_DIR) + "/src/tavro --headless --run-for 5 --workdir " + dir.string() +
                         " > /dev/null 2>&1")
                            .c_str()),
            0);
  std::vector<fs::path> logs;
  for (const auto& e : fs::directory_iterator(dir / "LOGS"))
    if (e.path().extension() == ".csv") logs.push_back(e.path());
  ASSERT_EQ(logs.size(), 1u);
  // The script sits in double quotes on the shell's command line, so it may use only single quotes
  // itself. Latin-1 turns every byte into one character and back, so the hex of the eleventh field
  // shows the logged bytes exactly, control bytes included; strict makes the reader fail on bad
  // quoting.
  const std::string script =
      "import csv,sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='latin-1'), strict=True))\n"
      "for r in rows: print(len(r), r[1], r[2], r[3], r[10].encode('latin-1').hex())\n";
  const std::string out = test::CommandOutput("python3 -c \"" + script + "\" " + logs[0].string());
  const std::vector<std::string> lines = SplitLines(out);
  // The heading row and the three packets.
  ASSERT_EQ(lines.size(), 4u) << out;
  EXPECT_EQ(Left(lines[0], 26), "11 source heard_via latitu");
  const auto hex = [](const std::string& s) {
    std::ostringstream o;
    for (const unsigned char c : s) o << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    return o.str();
  };
  // 38 degrees 58.50 minutes is 38 + 58.50/60 = 38.975.
  EXPECT_EQ(lines[1], "11 Q3ONE-9 Q3DIG 38.975000 " + hex(heard[0]));
  // A status packet has no position, so the latitude is empty and two spaces meet; with no
  // digipeater in its path, the station counts as heard via itself.
  EXPECT_EQ(lines[2], "11 Q3TWO Q3TWO  " + hex(heard[1]));
  EXPECT_EQ(lines[3], "11 Q3THREE Q3IGT 38.983333 " + hex(heard[2]));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tavro
