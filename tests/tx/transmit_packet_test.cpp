/*
 * Drives the packet sender and the path helpers around it against a fake TNC port. A test sets the
 * station's switches, calls one function and reads the bytes that reached COM1 through Written(),
 * which also empties the buffer, so a second read shows only what came later. The gate and link
 * tests check that a refused packet leaves no bytes, the header and dual-port tests check the
 * framing around the payload, and the path tests check warnings, hop counts and the reprogramming
 * of the TNC.
 */
#include "tx/transmit_packet.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "tx/tnc_path.h"
#include "tx/tx_state.h"
#include "tx_fixture.h"

namespace tavro {
namespace {

using test::TxStation;

TEST(TransmitPacket, WritesTheTrimmedPayloadAsOneLineAndNotesTheTime) {
  TxStation t;
  t.SetNow(40000);
  TransmitPacket(t.st, kOwnReport, ">On the air   ");
  EXPECT_EQ(t.Written(), ">On the air\r");
  EXPECT_NEAR(t.st.tx.LastTncSendTime, 40000, 1);
}

TEST(TransmitPacket, NothingLeavesWhenTransmittingIsOffInQrtOrOnADemoStation) {
  enum Gate { kOff, kQrt, kDemo };
  for (Gate gate : {kOff, kQrt, kDemo}) {
    TxStation t;
    if (gate == kOff) t.st.settings.TransmitEnabled = 0;
    if (gate == kQrt) t.st.tx.Qrt = -1;
    if (gate == kDemo) t.st.tx.NeverTransmit = -1;
    // The dual-port repeat and the third-party header are switched on so that a gate applied too
    // late would show as extra bytes in Written().
    t.st.settings.DualPortSend = -1;
    t.st.tx.PositionFormat = 3;
    for (int kind : {kSingleTx, kOwnReport, kAutoReply}) TransmitPacket(t.st, kind, "=3858.80N/07629.00W-");
    EXPECT_EQ(t.Written(), "") << gate;
    EXPECT_FALSE(TransmitAllowed(t.st)) << gate;
  }
}

// A link that cannot carry the packet gets none, and the operator reads
// why on the status row; a link that can carries it as before.
TEST(TransmitPacket, ALinkThatCannotSendSaysWhyAndGetsNothing) {
  using Kind = LinkStatus::Kind;
  struct Case {
    LinkStatus link;
    const char* told;
  } cases[] = {
      {{Kind::kUp, 0, "no passcode", true}, "Not sent: APRS-IS login is receive-only: no passcode"},
      {{Kind::kUp, 0, "passcode not verified", true}, "Not sent: APRS-IS login is receive-only: passcode not verified"},
      {{Kind::kDown, 8, "connect: Connection refused", false}, "Not sent: COM1: link down"},
      {{Kind::kConnecting, 0, "", false}, "Not sent: COM1: still connecting"},
      {{Kind::kUp, 0, "", false}, ""},
  };
  for (const Case& c : cases) {
    TxStation t;
    // The reason is read from the last text row, from column 6 on, so the fake screen and the
    // station state must both be set to 43 rows.
    t.fake.screen.SetTextRows(43);
    t.st.core.TextRows = 43;
    t.st.core.DisplayMode = " MP";
    t.tnc().link = c.link;
    TransmitPacket(t.st, kOwnReport, ">On the air");
    EXPECT_EQ(Mid(RTrim(t.fake.screen.TextRow(43)), 6), c.told);
    EXPECT_EQ(t.Written(), *c.told ? "" : ">On the air\r") << c.told;
  }
}

// Format 3 wraps the payload in a frame that starts with a brace, and ZipLanMode alone gives a
// plain header. With both set, as in the third case, format 3 wins.
TEST(TransmitPacket, ThirdPartyAndLanHeaders) {
  struct Case {
    int format, ziplan;
    const char* sent;
  } cases[] = {
      {3, 0, "}N0CALL-7>APZ860,NOGATE:>On the air\r"},
      {0, -1, "N0CALL-7>APZZIP,ZDIGI:>On the air\r"},
      {3, -1, "}N0CALL-7>APZ860,NOGATE:>On the air\r"},
      {0, 0, ">On the air\r"},
  };
  for (const Case& c : cases) {
    TxStation t;
    t.st.tx.PositionFormat = c.format;
    t.st.tx.ZipLanMode = c.ziplan;
    TransmitPacket(t.st, kOwnReport, ">On the air");
    EXPECT_EQ(t.Written(), c.sent) << c.format << " " << c.ziplan;
  }
}

// The repeat is the payload again between two port switches: "=P", then ~a, "=P" once more, then
// |A to go back. HF swaps the two switches, and DualBandMode 2 uses |0 in place of ~a. A kSingleTx
// packet goes out once even with DualPortSend on.
TEST(TransmitPacket, DualPortRepeatByBandAndTnc) {
  struct Case {
    int kind, hf;
    double dual_band;
    const char* sent;
  } cases[] = {
      {kOwnReport, 0, 1, "=P\r~a=P\r|A"},
      {kAutoReply, 0, 2, "=P\r|0=P\r|A"},
      {kOwnReport, -1, 1, "=P\r|A=P\r~a"},
      {kSingleTx, 0, 1, "=P\r"},
  };
  for (const Case& c : cases) {
    TxStation t;
    t.st.settings.DualPortSend = -1;
    t.st.settings.HfBand = c.hf;
    t.st.tx.DualBandMode = c.dual_band;
    t.st.tx.PathSetting = "";
    TransmitPacket(t.st, c.kind, "=P");
    EXPECT_EQ(t.Written(), c.sent) << c.kind << " " << c.hf << " " << c.dual_band;
  }
}

// The band can change the verdict on one path: RELAY,GATE,WIDE gets the gateway warning on VHF and
// the digipeater warning on HF. ECHO matters only on HF, while three WIDEs are warned about on
// both.
TEST(PathWarning, AbusivePathsByBand) {
  struct Case {
    const char* path;
    bool hf;
    const char* warning;
  } cases[] = {
      {" VIA WIDE,WIDE,WIDE", false, " 3 WIDE's is not good amateur practice on APRS! "},
      {" VIA WIDE,WIDE,WIDE", true, " 3 WIDE's is not good amateur practice on APRS! "},
      {" VIA GATE,WIDE", false, ""},
      {" VIA RELAY,GATE,WIDE", false, " Please don't GATE from VHF to HF! "},
      {" VIA ECHO", true, " ECHO is in your HF path!  PLEASE RE-CONSIDER! "},
      {" VIA ECHO", false, ""},
      {" VIA RELAY,GATE,WIDE", true, " Your HF path includes a digi. It DOUBLES QRM! "},
      {" VIA WIDE,WIDE", false, ""},
      {"", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PathWarning(c.path, c.hf), c.warning) << c.path << " " << c.hf;
}

TEST(TransmitPacket, AWarnedPathStillSendsAndSoundsAQuestionMark) {
  TxStation t;
  // The fixture turns beeps off, which would also silence the Morse question mark.
  t.st.settings.BeepsOff = 0;
  t.st.tx.PathSetting = " VIA WIDE,WIDE,WIDE";
  TransmitPacket(t.st, kOwnReport, "=P");
  EXPECT_EQ(t.Written(), "=P\r");
  EXPECT_EQ(t.fake.speaker.MorseSent(), std::vector<std::string>{"?"});
  EXPECT_NE(t.fake.screen.TextAt(8, 17, 10), "");
  // Replies are not checked.
  t.fake.speaker.cue_list.clear();
  TransmitPacket(t.st, kAutoReply, "=P");
  EXPECT_TRUE(t.fake.speaker.MorseSent().empty());
}

// A plain name counts one hop and a numbered one adds its number, so WIDE1-1,WIDE2-2 gives 1 + 2 =
// 3. An empty path still counts as one hop.
TEST(PathHops, CountsDigipeatersAndHopNumbers) {
  struct Case {
    const char* path;
    int hops;
  } cases[] = {{" VIA WIDE,WIDE", 2}, {" VIA WIDE3-3", 3}, {"", 1},      {" VIA RELAY", 1},
               {" VIA A,B,C,D,E", 5},  {" VIA WIDE1-1,WIDE2-2", 3}, {" VIA WIDE7-7", 7}};
  for (const Case& c : cases) EXPECT_EQ(CountPathHops(c.path), c.hops) << c.path;
}

TEST(ChangePath, WaitsFiveSecondsAfterTheLastPacketThenReprograms) {
  TxStation t;
  t.SetNow(50000);
  std::string box;
  // The box is read from inside the wait, since it need not be on the screen any more once
  // ChangePath returns.
  t.fake.host.on_wait = [&] {
    if (!Trim(t.fake.screen.TextAt(1, 61, 20)).empty()) box = t.fake.screen.TextAt(1, 61, 20);
  };
  // The earliest moment is 49998 + 5 = 50003, so about three seconds of waiting remain from 50000.
  t.st.tx.LastTncSendTime = 49998;
  t.st.tx.PathSetting = " VIA RELAY";
  t.st.tx.TncPathSet = " VIA WIDE,WIDE";
  ChangePath(t.st);
  EXPECT_EQ(box, "Pause, changing DIGI");
  EXPECT_GT(t.fake.clock.Now(), 50003);
  EXPECT_LT(t.fake.clock.Now(), 50004);
  // Ctrl-C brings the TNC to its command prompt, the UNPROTO command carries the new path, and
  // conv returns it to converse mode so that later packets are sent as data.
  EXPECT_EQ(t.Written(), "\x03UN APZtst VIA RELAY\rconv\r");
  EXPECT_EQ(t.st.tx.TncPathSet, " VIA RELAY");
  // TncPathSet now equals PathSetting, so a second call has nothing to program and writes nothing.
  ChangePath(t.st);
  EXPECT_EQ(t.Written(), "");
}

// Columns count from 1. "UNPROTO " fills columns 1 to 8, so a four-letter address ends at 12 and
// VIA starts at 14. The result keeps the blank before VIA, the same form PathSetting has.
TEST(ReadTncPath, ViaMustStartBetweenThirteenAndTwentyOne) {
  EXPECT_EQ(PathFromUnprotoReply("UNPROTO APZtst VIA WIDE,WIDE"), " VIA WIDE,WIDE");
  EXPECT_EQ(PathFromUnprotoReply("UNPROTO APRS VIA RELAY"), " VIA RELAY");      // VIA at 14
  EXPECT_EQ(PathFromUnprotoReply("UNPROTO CQ VIA RELAY"), "");                  // VIA at 12
  EXPECT_EQ(PathFromUnprotoReply("UNPROTO APRSXXXXXXX VIA X"), " VIA X");       // VIA at 21
  EXPECT_EQ(PathFromUnprotoReply("UNPROTO APRSXXXXXXXX VIA X"), "");            // VIA at 22
  EXPECT_EQ(PathFromUnprotoReply("UNPROTO APZtst"), "");
}

}  // namespace
}  // namespace tavro
