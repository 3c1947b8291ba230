// The running station and tavro-decode are one receive chain: a line of
// every payload kind gives the same mark, slot and row in both, and the
// tables they end with are the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "rx/rx_state.h"
#include "support/demo_station.h"

namespace tavro::test {
namespace {

// One line to feed to both programs. The name appears only in failure messages.
struct Kind {
  const char* name;
  std::string line;
  const char* mark;  // what both must show
};

// The order matters, since the lines share one station table: the repeat must follow the identical
// position to be marked DUP:, and the last line moves K1AAA so that it counts as a position again.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"position", "K1AAA>APRS,WIDE1-1:!3859.00N/07630.00W-Home", "Pos:"},
      {"repeat", "K1AAA>APRS,WIDE1-1:!3859.00N/07630.00W-Home", "DUP:"},
      {"timed position", "K1AAB>APRS:@231655z3859.10N/07630.10W>090/036/A=001234", "Pos:"},
      {"compressed", "K1AAD>APRS:!/5L!!<*e7>7P[", "Pos:"},
      {"Mic-E", "K1AAE>SWRTUS,WIDE2-1:`2Ypl V>/`\"3w}443.575MHz T110 +500_%", "New:"},
      {"status", "K1AAF>APRS:>Net tonight 8pm", "New:"},
      {"object", "K1AAG>APRS:;LEADER   *231655z3859.30N/07630.30W>088/036", "Pos:"},
      {"item", "K1AAH>APRS:)AID #2!3859.40N/07630.40W.", "Pos:"},
      {"positionless weather", "K1AAI>APRS:_12231655c220s004g005t077r000p000P000h50b09900wRSW", "New:"},
      {"raw weather", "K1AAK>APN391,WIDE2-1:$ULTW0053002D028D02FA2813000D87BD000103E8015703430010000C", "WX:"},
      {"weather position", "K1AAJ>APRS:@231655z3859.50N/07630.50W_220/004g005t077r000p000P000h50b09900", "Pos:"},
      {"telemetry", "K1AAL>APRS:T#005,199,000,255,073,123,01101001", "New:"},
      {"message", "K1AAM>APRS::N0CALL   :Hello there{12", "OK-"},
      {"ack", "K1AAN>APRS::N0CALL   :ack12", "OK-"},
      {"bulletin", "K1AAO>APRS::BLN1     :Club meeting Friday", "OK-"},
      {"query", "K1AAP>APRS:?APRS?", "OK-"},
      {"GPS sentence", "K1ABC>APRS:$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", "RMC:"},
      {"DX spot", "W3LPL>APRS:DX de W3LPL:      14025.0 JA1XYZ       PM95 good signal", "OK-"},
      {"grid square", "VE3BWM-7>ID:[EN82NH] DIGI/NODE VE3BWM-7", "GdSq"},
      {"third party", "K1AAS>APRS:}W1XYZ>APRS,TCPIP,K1AAS*:!3859.60N/07630.60W-via IS", "Pos:"},
      {"moved", "K1AAA>APRS,WIDE1-1:!3859.20N/07630.00W-Home", "Pos:"},
  };
  return kinds;
}

// The status stays -1 if the tool cannot be started, so the caller's check for 0 fails instead of
// comparing empty output.
struct ToolOutput {
  int status = -1;
  std::vector<std::string> lines;
};

// tavro-decode over the lines, with this configuration and clock.
ToolOutput RunDecodeTool(const std::string& config, const std::string& utc, const std::vector<Kind>& kinds) {
  // The process id keeps test processes that run at the same time from overwriting each other's
  // files.
  const std::string stem = ::testing::TempDir() + "tavro_agreement_" + std::to_string(getpid());
  std::ofstream(stem + ".cfg", std::ios::binary) << config;
  {
    // The inner block closes the stream, so the lines are on disk before the tool opens the file.
    std::ofstream in(stem + ".txt", std::ios::binary);
    for (const Kind& k : kinds) in << k.line << '\r';
  }
  ToolOutput out;
  const std::string command = std::string(TAVRO_BINARY_DIR) + "/src/tavro-decode --table --utc " + utc +
                              " --config " + stem + ".cfg " + stem + ".txt";
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    std::string text;
    char buf[4096];
    // The pipe is read to its end before pclose, because a tool blocked on a full pipe would never
    // exit.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    out.status = pclose(pipe);
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) out.lines.push_back(line);
  }
  std::remove((stem + ".cfg").c_str());
  std::remove((stem + ".txt").c_str());
  return out;
}

// A slot outside the table gives an empty row instead of an invalid access. Trailing padding is
// cut so that rows compare with the tool's printed lines.
std::string RowText(const Station& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return "";
  return RTrim(st.table.StationLine[static_cast<size_t>(slot)]);
}

class DecodeAgreement : public DemoStationTest {};

TEST_F(DecodeAgreement, EveryPayloadKindGivesTheSameMarkSlotAndRow) {
  StartUp();
  // The tool is given the station's own configuration, as it stands after start-up, so that both
  // decode with the same settings.
  const std::string config = ts.fake.files.files.at("CFIG860.APZ");
  // The station's clock in UTC, as tavro-decode takes it.
  const std::string date = ts.fake.clock.UtcDate();  // mm-dd-yyyy
  // Reorders the date for the tool: 12-23-2026 becomes 2026-12-23, followed by T and the time.
  const std::string utc = Mid(date, 7, 4) + "-" + Left(date, 5) + "T" + ts.fake.clock.UtcTime();
  // Remembers the last row in use before the lines are fed, so that the rows they add can be
  // picked out afterwards.
  const int first_row = st.table.StationCount;

  struct Heard {
    std::string mark;
    int slot;
    std::string row;
  };
  std::vector<Heard> station;
  for (const Kind& k : Kinds()) {
    ts.fake.com[1].Feed(k.line + "\r");
    // A second of running lets the station take this line before the next is fed, so the mark and
    // slot read below belong to it.
    RunFor(1);
    const int slot = st.core.CurrentSlot;
    station.push_back({st.rx.DecodeMark, slot, RowText(st, slot)});
  }

  const ToolOutput tool = RunDecodeTool(config, utc, Kinds());
  ASSERT_EQ(tool.status, 0);
  // The tool prints one result per input line and then its table, so there must be at least as
  // many output lines as kinds before they are indexed.
  ASSERT_GE(tool.lines.size(), Kinds().size());
  for (size_t i = 0; i < Kinds().size(); ++i) {
    const Heard& s = station[i];
    EXPECT_EQ(tool.lines[i], s.mark + "\t" + std::to_string(s.slot) + "\t" + s.row) << Kinds()[i].name;
    // Just the first four characters are held against the expected mark. The full mark is compared
    // between the two programs above.
    EXPECT_EQ(Left(s.mark, 4), Kinds()[i].mark) << Kinds()[i].name;
  }
  // The tool starts with only its own row; the station's rows after the
  // demo's own are those the lines made.
  std::vector<std::string> tool_table(tool.lines.begin() + static_cast<long>(Kinds().size()), tool.lines.end());
  ASSERT_FALSE(tool_table.empty());
  std::string own = RowText(st, 0);
  // Column 26 is the N of the latitude, which the running station writes in lower case while its
  // operator is active. It is raised here so that this difference does not fail the comparison.
  SetChar(own, 26, static_cast<char>(std::toupper(static_cast<unsigned char>(CharAt(own, 26)))));
  EXPECT_EQ(tool_table[0], own) << "the operator's presence mark aside";
  std::vector<std::string> heard_rows;
  // StationCount is itself the last used slot, so the loop includes it.
  for (int i = first_row + 1; i <= st.table.StationCount; ++i) heard_rows.push_back(RowText(st, i));
  EXPECT_EQ(std::vector<std::string>(tool_table.begin() + 1, tool_table.end()), heard_rows);
}

}  // namespace
}  // namespace tavro::test
