// Whole monitored lines through the packet decoder into the payload decoders.
#include <string>
#include <vector>

#include "payload_fixture.h"
#include "rx/decode_packet.h"
#include "rx/rx_state.h"
#include "station/receive_line.h"

namespace tavro::test {
namespace {

class PayloadLines : public PayloadTest {
 protected:
  // Hands one raw line to the dispatcher itself. The request and the image are cleared first, so
  // what the assertions find there was left by this line and not by the case before.
  void Decode(std::string line) {
    st.core.CommitRequest = 0;
    st.core.PrevLine.clear();
    st.core.Now += 20;  // past the duplicate window
    DecodePacket(st, line);
  }
};

struct LineCase {
  const char* line;
  const char* mark;
  const char* image;  // "" when nothing is committed
};

TEST_F(PayloadLines, EveryFormReachesItsDecoder) {
  // A packet without a time gets the fixture's stamp 211015z, while the LEADER object keeps its
  // own 092345z and stands under its own name, not W1AW's. Grid square FN42er spans 42.5 to 45
  // minutes past 42 N and 35 to 40 minutes past 71 W, which gives 4243 and 07138 with the
  // hundredths left blank.
  const std::vector<LineCase> cases = {
      {"N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test 001234", "Pos:",
       "N0CALL    !211015z4903.50N/07201.75W-Test 001234"},
      {"N0CALL>BEACON:My Shack !4903.50N/07201.75W-Test", "Pos:", "N0CALL    !211015z4903.50N/07201.75W-Test"},
      {"N0CALL>APRS:=/5L!!<*e7>7P[", "Pos:", "N0CALL    =211015z4930.00N/07245.01W>088/036/"},
      {"KE6STH-9>S32U6T,WR6ABD*,WIDE2-1:`(_fn\"Oj/", "Pos:",
       "KE6STH-9  /211015z3325.64N/01207.74Wj251/020/Mic-E/M3/Returning."},
      {"AB1OC-10>APWW10,TCPIP*:>FN42er/# Hollis", "GdSq", "AB1OC-10  /211015z4243.  N/07138.  W#>FN42er/# Hollis"},
      {"W1AW>APRS:;LEADER   *092345z4903.50N/07201.75W>", "Pos:", "LEADER    *092345z4903.50N/07201.75W>"},
      {"W1AW>APRS:;NOBODY   _092345z4903.50N/07201.75W>", "Kld:", ""},
      {"W2XY>BEACON:Just a beacon text", "New:", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Decode(c.line);
    EXPECT_EQ(st.rx.DecodeMark, c.mark);
    if (*c.image == '\0') {
      EXPECT_EQ(st.core.CommitRequest, 0);
    } else {
      EXPECT_EQ(st.core.CommitRequest, -1);
      EXPECT_EQ(Left(st.core.PrevLine, 74), Fit(c.image, 74));
    }
  }
}

TEST_F(PayloadLines, MicEEmergencyAndStatusReachTheSendersRows) {
  // Three digits at the start of the destination are the Mic-E code for an emergency; S32 in the
  // table above gives M3, Returning.
  Decode("N0CALL>123456:`(_fn\"Oj/>help");
  int slot = SlotOf("N0CALL");
  // Row 0 holds the own station, so a heard sender has to sit above it.
  ASSERT_GT(slot, 0);
  EXPECT_EQ(CharAt(Row(slot), 10), 'A');
  EXPECT_EQ(st.core.AlarmSlot, slot);
  FindStatus(st, CallKey("N0CALL"));
  ASSERT_GT(st.table.StatusSlot, 0);
  EXPECT_EQ(RTrim(Mid(st.table.StatusLines[static_cast<size_t>(st.table.StatusSlot)], 18)), ">TH-D7:>help");
}

}  // namespace
}  // namespace tavro::test
