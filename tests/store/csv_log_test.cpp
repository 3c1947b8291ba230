// The daily CSV log read back by Python's csv module: one row per decoded
// packet, the fields exactly as heard whatever commas, quotes and control
// bytes the comments hold, a header on each day's file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "station/receive_line.h"
#include "store/csv_log.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Takes two digits at a time, so "4b31" becomes "K1"; an odd digit at the end is ignored.
std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The file as Python's csv module reads it: each field's bytes come back
// hex-coded, one row to a line.
Rows ReadWithPython(const std::string& text) {
  // The process id keeps test processes running side by side from sharing a file.
  const std::string path = ::testing::TempDir() + "tavro_csv_" + std::to_string(getpid()) + ".csv";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // Python opens it. Binary mode keeps CR and LF as written.
  std::ofstream(path, std::ios::binary) << text;
  // Latin-1 maps each byte to one character and back, so no byte is lost. The "x" before each
  // value keeps an empty field visible. The script uses single quotes only, because the shell
  // command wraps it in double quotes.
  const std::string script =
      "import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
      "  for row in csv.reader(f, strict=True):\n"
      "    print(' '.join('x' + v.encode('latin-1').hex() for v in row))\n";
  std::FILE* out = popen(("python3 -c \"" + script + "\" " + path).c_str(), "r");
  Rows rows;
  if (!out) return rows;
  std::string all;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) all.append(buf, n);
  // With strict=True the csv module raises an error on badly quoted input, which ends Python with
  // a non-zero status.
  EXPECT_EQ(pclose(out), 0) << all;
  std::remove(path.c_str());
  for (const std::string& line : SplitLines(all)) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
      size_t end = line.find(' ', at);
      if (end == std::string::npos) end = line.size();
      // Skips the leading "x"; a field of "x" alone becomes an empty string.
      fields.push_back(Unhex(line.substr(at + 1, end - at - 1)));
      at = end + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

struct LogStation {
  LogStation() {
    t.st.settings.LogEnabled = -1;
    t.fake.files.MakeDir("LOGS");
    // One minute before midnight. Hear moves the clock on by a second first, so the first packet
    // is stamped 23:59:01.
    t.fake.clock.SetLocal(2026, 12, 23, 23 * 3600 + 59 * 60);
    t.st.table.StationLine[0] = Fit("OWN-1     @231200z3900.00N/07700.00W/PHG5230", 80);
  }
  void Hear(const std::string& line) {
    t.fake.clock.Advance(1);
    ReceiveTncLine(t.st, line);
  }
  std::string File(const std::string& date) { return t.fake.files.Read("LOGS\\" + date + ".csv"); }
  test::TestStation t;
};

const std::vector<std::string> kHeader = {"time",        "source", "heard_via", "latitude", "longitude", "speed_knots",
                                          "course",      "altitude_ft", "symbol", "comment", "raw"};

TEST(CsvLog, RowsReadBackAsHeardThroughCommasQuotesAndControlBytes) {
  LogStation s;
  const std::string moving = "K1ABC-9>APRS,N0DIG*,WIDE2-1:!4903.50N/07201.75W>088/036/A=001234 a, \"b\" c";
  const std::string controls = std::string("K2ABC>APRS,qAR,IGATE:=4100.00S/07300.00E-x\x01\x1f\x7f y\xff\xc3,z");
  const std::string status = "K3ABC>APRS:>status, with \"quotes\"";
  // The length of 39 is given because a plain literal would end at the NUL.
  const std::string nul = std::string("K4ABC>APRS:!4000.00N/07400.00W-nul\0here", 39);
  s.Hear(moving);
  // The clock still advances for the duplicate, which is why the status, heard fourth, is stamped
  // 23:59:04.
  s.Hear(moving);  // the same packet at once: a duplicate, not logged
  for (const std::string& line : {controls, status, nul}) s.Hear(line);

  const Rows rows = ReadWithPython(s.File("2026-12-23"));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], kHeader);
  for (const auto& row : rows) ASSERT_EQ(row.size(), kHeader.size());

  // 4903.50N is 49 + 3.5/60 = 49.058333 degrees; west longitudes come out negative. In 088/036 the
  // course comes first, but the speed column stands before the course column.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"2026-12-23T23:59:01Z", "K1ABC-9", "N0DIG", "49.058333", "-72.029167",
                                               "36", "88", "1234", "/>", "088/036/A=001234 a, \"b\" c", moving}));
  EXPECT_EQ(rows[2][1], "K2ABC");
  EXPECT_EQ(rows[2][2], "IGATE");
  EXPECT_EQ(rows[2][3], "-41.000000");
  EXPECT_EQ(rows[2][4], "73.000000");
  EXPECT_EQ(rows[2][5], "");  // no course and speed in the comment
  EXPECT_EQ(rows[2][10], controls);
  // A status carries no position: the position fields stay empty.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"2026-12-23T23:59:04Z", "K3ABC", "K3ABC", "", "", "", "", "", "", "",
                                               status}));
  std::string shown_nul = nul;
  // The log shows a NUL as the three UTF-8 bytes of U+2400, so this one byte differs from what was
  // heard.
  shown_nul.replace(shown_nul.find('\0'), 1, "\xE2\x90\x80");
  EXPECT_EQ(rows[4][10], shown_nul);
  EXPECT_EQ(rows[4][3], "40.000000");
}

TEST(CsvLog, EachUtcDayHasItsOwnFileWithAHeaderAndNothingWhenLogIsOff) {
  LogStation s;
  s.Hear("K1ABC>APRS:!4903.50N/07201.75W-one");
  // 23:59:01 plus 60 is 00:00:01, and the second added by Hear gives the 00:00:02 expected below.
  s.t.fake.clock.Advance(60);  // past midnight
  s.Hear("K5ABC>APRS:!4904.50N/07201.75W-two");
  s.Hear("K2ABC>APRS:!4905.50N/07201.75W-three");
  const Rows first = ReadWithPython(s.File("2026-12-23"));
  const Rows second = ReadWithPython(s.File("2026-12-24"));
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 3u) << s.File("2026-12-24");
  EXPECT_EQ(second[0], kHeader);
  EXPECT_EQ(second[1][0], "2026-12-24T00:00:02Z");
  EXPECT_EQ(second[2][1], "K2ABC");

  s.t.st.settings.LogEnabled = 0;
  s.Hear("K3ABC>APRS:!4905.50N/07201.75W-off");
  EXPECT_EQ(ReadWithPython(s.File("2026-12-24")).size(), 3u);
}

TEST(CsvLog, AMissingLogsFolderIsSaidAndThePacketStillStored) {
  test::TestStation t;
  t.st.settings.LogEnabled = -1;
  t.st.table.StationLine[0] = Fit("OWN-1     @231200z3900.00N/07700.00W/PHG5230", 80);
  ReceiveTncLine(t.st, "K1ABC>APRS:!4903.50N/07201.75W-x");
  // Offset 18 is column 19, where the position starts: the packet reached the table although the
  // log could not be written.
  EXPECT_EQ(RTrim(t.st.table.StationLine[1]).substr(18), "4903.50N/07201.75W-x");
  // The status box of the top row, as wide as the box.
  EXPECT_EQ(t.fake.screen.TextAt(1, 61, 20), "ERROR! Check your TA");
  EXPECT_TRUE(t.fake.files.files.empty());
}

TEST(CsvLog, FieldsQuotedOnlyWhenTheyMustBe) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\rend", "\"line\rend\""},
      {std::string("\x01"), "\"\x01\""},
      {"\xc3\xa9t\xe9", "\xc3\xa9t\xe9"},
  };
  // A comma, a quote, a CR or a control byte makes the field quoted, and inner quotes are doubled.
  // High bytes alone, UTF-8 or not, do not.
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

TEST(CsvLog, HeardViaIsTheLastStationThatRepeatedIt) {
  struct Case {
    const char* line;
    const char* via;
  } cases[] = {
      {"K1ABC>APRS:!x", "K1ABC"},
      {"K1ABC>APRS,WIDE1-1,WIDE2-2:!x", "K1ABC"},
      {"K1ABC>APRS,N0DIG*,WIDE2-1:!x", "N0DIG"},
      {"K1ABC>APRS,N0DIG,N1DIG*,WIDE2*:!x", "WIDE2"},
      {"K1ABC>APRS,TCPIP*,qAC,T2TEXAS:!x", "TCPIP"},
      {"K1ABC>APRS,qAR,W2IGT:!x", "W2IGT"},
      {"p1 K1ABC>APRS,N0DIG*:!x", "N0DIG"},
      {"no header at all", ""},
  };
  // The last starred entry wins, even an alias such as WIDE2*. With no star, the station after qAR
  // counts, and otherwise the sender itself. A port prefix such as "p1 " is skipped, and a line
  // without a header gives an empty string.
  for (const Case& c : cases) EXPECT_EQ(HeardVia(c.line), c.via) << c.line;
}

}  // namespace
}  // namespace tavro
