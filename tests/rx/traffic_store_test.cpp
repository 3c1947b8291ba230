/*
 * Feeds message lines to StoreTraffic and checks the traffic rows it leaves. StoreMessage works
 * out the position, sender and addressee from a raw line, and Traffic reads back a row, counted
 * from 1. TrafficIndex names the row written last and is 0 while nothing is stored, so the tests
 * use it to tell a stored line from a dropped one.
 */
#include "rx/payload.h"

#include <string>
#include <vector>

#include "payload_fixture.h"

namespace tavro::test {
namespace {

using TrafficStore = PayloadTest;

// A message between other stations as the message decoder hands it over:
// the ":" before the addressee, the addressee as the type tag.
void StoreMessage(Station& st, const std::string& line) {
  int colon = Instr(line, ":");
  // The position passed is that of the second ":", and the text begins 11 characters after it,
  // past the nine-character addressee and its closing ":".
  StoreTraffic(st, line, colon + 1, Left(line, Instr(line, ">") - 1), Mid(line, colon + 2, 9));
}

const std::string& Traffic(Station& st, int i) { return st.table.TrafficLines[static_cast<size_t>(i)]; }

TEST_F(TrafficStore, RowsCarrySenderAddresseeEndAndText) {
  StoreMessage(st, "W1AW>APRS::N0CALL   :Hello Bob");
  StoreMessage(st, "KB0ABC-12>APRS::N0CALL-15:hi");
  EXPECT_EQ(st.table.TrafficIndex, 2);
  EXPECT_EQ(Traffic(st, 1), Fit("W1AW>N0CALL:Hello Bob", 80));
  // Column 12 holds the mark before the text, so the addressee keeps just its last characters:
  // "KB0ABC-12>" takes ten columns and leaves one, the "5".
  EXPECT_EQ(Traffic(st, 2), Fit("KB0ABC-12>5:hi", 80));
}

TEST_F(TrafficStore, WeatherServiceSeverityGoesToColumn12) {
  const std::vector<std::pair<std::string, char>> cases = {
      {"NWS-WARN ", '!'}, {"NWS-WATCH", '?'}, {"NWS-ADVIS", '+'}, {"NWS-DRILL", '*'},
      {"NWS-CANCL", '-'}, {"NWS-TEST ", '='}, {"NWS-OTHER", ':'},
  };
  int i = 0;
  for (const auto& [addressee, code] : cases) {
    SCOPED_TRACE(addressee);
    // The number at the end makes each text differ, so none is dropped as a repeat.
    StoreMessage(st, "K1ABC>APRS::" + addressee + ":201800z,SEVERE_STORM,MDC00" + std::to_string(i));
    ++i;
    const std::string& row = Traffic(st, st.table.TrafficIndex);
    EXPECT_EQ(CharAt(row, 12), code);
    EXPECT_EQ(Mid(row, 13, 6), "201800") << "the expiry stands in columns 13-18";
  }
  EXPECT_EQ(Left(Traffic(st, 1), 11), "K1ABC>-WARN");
}

TEST_F(TrafficStore, AcknowledgementsAndRepeatsAreNotStored) {
  StoreMessage(st, "W1AW>APRS::N0CALL   :ack12");
  StoreMessage(st, "W1AW>APRS::N0CALL   :ACK12");
  EXPECT_EQ(st.table.TrafficIndex, 0);
  StoreMessage(st, "W1AW>APRS::N0CALL   :Hello Bob{3");
  StoreMessage(st, "W1AW-5>APRS::N0CALL-2 :Hello Bob{3");
  EXPECT_EQ(st.table.TrafficIndex, 1) << "the same text again is a repeat";
}

TEST_F(TrafficStore, RingWrapsAfter40Rows) {
  // Message 41 lands on row 1 again and replaces "number 1".
  for (int i = 1; i <= 41; ++i) StoreMessage(st, "W1AW>APRS::N0CALL   :number " + std::to_string(i));
  EXPECT_EQ(st.table.TrafficIndex, 1);
  EXPECT_EQ(RTrim(Traffic(st, 1)), "W1AW>N0CALL:number 41");
  EXPECT_EQ(RTrim(Traffic(st, 40)), "W1AW>N0CALL:number 40");
}

TEST_F(TrafficStore, DxClusterMailAndPrinting) {
  st.settings.PrintMode = 16;
  std::string line = "N0CALL>DXmail:To ALL de K1TTT: QRV 14025 tonight";
  // The ":" is at 14, so 4 is passed and the text again starts 11 further on, at 15.
  StoreTraffic(st, line, Instr(line, ":") - 10, "N0CALL   ", "DXmail");
  EXPECT_EQ(Traffic(st, 1), Fit("N0CALL>mail:To ALL de K1TTT: QRV 14025 tonight", 80));
  EXPECT_TRUE(st.table.TrafficChanged);  // for the traffic page, when it shows
  EXPECT_EQ(ts.fake.printer.lines, std::vector<std::string>{"N0CALL>mail:To ALL de K1TTT: QRV 14025 tonight"});
}

TEST_F(TrafficStore, TextIsCutAtTheRowEnd) {
  StoreMessage(st, "W1AW>APRS::N0CALL   :" + std::string(100, 'y'));
  EXPECT_EQ(Traffic(st, 1).size(), 80u);
  EXPECT_EQ(Mid(Traffic(st, 1), 13), std::string(68, 'y'));
  StoreTraffic(st, "short", 3, "", "");  // nothing past the line is read
  EXPECT_EQ(st.table.TrafficIndex, 1);
}

}  // namespace
}  // namespace tavro::test
