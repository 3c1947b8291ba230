// The message commands driven by keys on a whole station.
#include <gtest/gtest.h>

#include "core/station.h"
#include "core/text.h"
#include "msg/message_table.h"
#include "msg/msg_state.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"
#include "ui/dispatch.h"
#include "ui/message_entry.h"
#include "ui/message_pages.h"

namespace tavro::test {
namespace {

// A station with a 43-row screen, its first port open and transmitting enabled, so whatever it
// sends collects in com[1].written. Slot 0 carries the own call OWN-1, which is the addressee of
// the direct messages fed in below.
class MessageKeys : public ::testing::Test {
 protected:
  MessageKeys() {
    st.platform.screen->SetTextRows(43);
    st.core.TextRows = 43;
    st.core.RowHeight = 8;
    st.core.TwoPages = 0;
    st.core.Now = 36000;
    st.core.LocalStamp = "211016";
    st.core.DisplayMode = " MP";
    st.table.StationLine[0] = Fit("OWN-1     @211015z3900.00N/07700.00W/", 80);
    st.settings.TransmitEnabled = -1;
    t.fake.com[1].Open({});
  }

  // The whole dialog is queued first and then run by a single DispatchKey, which reads the answers
  // as it asks for them.
  void Keys(const std::string& text) {
    keys.Type(text);
    DispatchKey(st);
  }
  // An extended key (code 0 + scan code), then typed text.
  void Extended(int scan, const std::string& text) {
    // The NUL is built by count, because a "\0" literal converted to a string would be empty.
    keys.Press(std::string(1, '\0') + static_cast<char>(scan));
    keys.Type(text);
    DispatchKey(st);
  }
  std::string Line(int n) const { return st.msg.OutgoingLines[static_cast<size_t>(n)]; }
  // Reading also clears the port's record, so each check sees just what was sent since the last
  // call.
  std::string Written() {
    std::string w = t.fake.com[1].written;
    t.fake.com[1].written.clear();
    return w;
  }
  // Looks at one row at a time, so a text that continues on the next row is not found.
  bool OnScreen(const std::string& text) const {
    for (int r = 1; r <= 43; ++r)
      if (Instr(st.platform.screen->TextRow(r), text) > 0) return true;
    return false;
  }

  TestStation t;
  // These references are bound to parts of t, so t must stay declared before them.
  Station& st = t.st;
  FakeKeyboard& keys = t.fake.keyboard;
};

TEST_F(MessageKeys, SendCommandComposesAndSendsALine) {
  Keys("Sk1abc\rHello there\r");
  ASSERT_EQ(st.msg.OutgoingCount, 1);
  // A stored line has a two-letter prefix, a blank, the addressee padded to nine characters, the
  // colon in column 13, then the text and its number. On the air the prefix gives way to a leading
  // colon.
  EXPECT_EQ(Line(1), "To K1ABC    :Hello there{10}");
  EXPECT_EQ(Written(), ":K1ABC    :Hello there{10}\r");
  EXPECT_TRUE(OnScreen("To K1ABC    :Hello there"));
  EXPECT_EQ(Right(st.core.DisplayMode, 4), "READ");
}

TEST_F(MessageKeys, PrefixFromASlashEntryAndNoLineForEmptyText) {
  Keys("SW1AW/ab\rsent without a path\r");
  EXPECT_EQ(Left(Line(1), 12), "AB W1AW     ");
  Keys("S\r\r");  // empty text gives the line up
  EXPECT_EQ(st.msg.OutgoingCount, 1);
}

TEST_F(MessageKeys, ConsecutiveBulletinsGetConsecutiveIds) {
  Keys("Sbln1\rClub meeting friday\r");
  // An empty addressee takes the default, which after BLN1 is the next bulletin, BLN2.
  Keys("S\rBring a radio\r");
  EXPECT_EQ(OutgoingAddressee(Line(2)), "BLN2     ");
}

TEST_F(MessageKeys, ReplyGoesToTheLastSender) {
  ReceiveTncLine(st, "W1AW>APRS::OWN-1    :are you on the air{12");
  // Drops whatever the reception itself caused to be sent, leaving just the reply for the check
  // below.
  Written();
  Extended(60, "yes, on 2m\r");
  ASSERT_EQ(st.msg.OutgoingCount, 1);
  EXPECT_EQ(Line(1), "To W1AW     :yes, on 2m{10}");
  // The 12 after the brace is the number of the message being answered. It is added on sending and
  // is not part of the stored line.
  EXPECT_EQ(Written(), ":W1AW     :yes, on 2m{10}12\r");  // with the reply-ack
  EXPECT_TRUE(OnScreen("Fm W1AW     :are you on the air"));
}

TEST_F(MessageKeys, ALineNumberCopiesAWaitingLinesText) {
  Keys("Sk1abc\rmeet at the club\r");
  // The answer 1 is taken as a line number, its text is put in, and typing continues behind it.
  Keys("S\r1\r, bring coffee\r");
  EXPECT_EQ(Line(2), "To K1ABC    :meet at the club, bring coffee{11}");
  // The six-character mark covers the colon and the five characters after it. A text as short as
  // "1" is stored with four blanks, which just fills that space before the brace.
  SetMid(st.msg.OutgoingLines[1], 13, "*ACK* ");
  Keys("S\r1\r");  // an acknowledged line is not copied: "1" is the text
  EXPECT_EQ(Line(3), "To K1ABC    :1    {12}");
}

TEST_F(MessageKeys, HookedStationIsTheDefaultAddressee) {
  st.table.StationLine[1] = Fit("N3XYZ-9   @211015z3900.00N/07700.00W>", 80);
  st.table.StationCount = 1;
  st.core.HookedSlot = 1;
  Keys("S\rhi there mobile\r");
  EXPECT_EQ(OutgoingAddressee(Line(1)), "N3XYZ-9  ");
  // The hook is used up by the message, so the next one does not default to the same station.
  EXPECT_EQ(st.core.HookedSlot, -1);
}

TEST_F(MessageKeys, FullBufferRefusesANewLine) {
  // Received messages count toward the limit as well: 22 of them refuse a new line while no
  // outgoing one exists.
  for (int i = 0; i < 22; ++i) {
    ++st.msg.ReceivedCount;
    st.msg.ReceivedMessages[static_cast<size_t>(i + 1)] = "W1AW     :old";
  }
  Keys("Sk1abc\rhello\r");
  EXPECT_EQ(st.msg.OutgoingCount, 0);
  EXPECT_NE(Instr(st.platform.screen->TextRow(1), "*** MESSAGE buffer full!"), 0);
}

// Plain E removes the acknowledged second line without a question. With no acknowledged line left,
// the next E needs a number.
TEST_F(MessageKeys, EraseTakesAnAcknowledgedLineOrAsksForANumber) {
  Keys("Sk1abc\rfirst\r");
  Keys("Sw2xyz\rsecond\r");
  SetMid(st.msg.OutgoingLines[2], 13, "*ACK* ");
  Keys("E");
  ASSERT_EQ(st.msg.OutgoingCount, 1);
  EXPECT_EQ(OutgoingAddressee(Line(1)), "K1ABC    ");
  Keys("E1\r");
  EXPECT_EQ(st.msg.OutgoingCount, 0);
  EXPECT_TRUE(OnScreen(" MESSAGES TO/FROM YOU and MSGgroups ALL, CQ, QST, DOS"));
}

TEST_F(MessageKeys, KillDropsTheOldestReceivedMessage) {
  ReceiveTncLine(st, "W1AW>APRS::OWN-1    :first message{1");
  ReceiveTncLine(st, "W1AW>APRS::OWN-1    :second message{2");
  Keys("R");
  Keys("K");
  ASSERT_EQ(st.msg.ReceivedCount, 1);
  EXPECT_EQ(st.msg.ReceivedMessages[1], "W1AW     :second message{2");
  // With the operator lock on, K changes nothing.
  st.settings.OperatorLock = -1;
  Keys("K");
  EXPECT_EQ(st.msg.ReceivedCount, 1);
}

TEST_F(MessageKeys, XmtMessageLineSendsAtOnceWithoutAdvancingTheSchedule) {
  Keys("Sk1abc\rfirst\r");
  Written();
  const double next = st.msg.MessageNextTime[1];
  st.core.Now += 30;
  Keys("XM1\r");
  EXPECT_EQ(Written(), ":K1ABC    :first    {10}\r");
  EXPECT_EQ(st.msg.MessageInterval[1], 8);
  // The line is left already due by one second and its interval is still 8, so sending by hand
  // does not count as a step of the schedule.
  EXPECT_EQ(st.msg.MessageNextTime[1], st.core.Now - 1);
  EXPECT_NE(next, st.msg.MessageNextTime[1]);
}

// Both bulletins are BLN1 but come from different senders, so neither replaces the other. Extended
// code 18, Alt+E, empties the board.
TEST_F(MessageKeys, BulletinsPageListsTheBoardAndClearsTheNotice) {
  ReceiveTncLine(st, "W1AW>APRS::BLN1     :Field day this weekend");
  ReceiveTncLine(st, "K1ABC>APRS::BLN1     :Hamfest sunday");
  EXPECT_TRUE(st.msg.NewBulletinFlag);
  Keys("B");
  EXPECT_EQ(st.core.DisplayMode, "BLTN");
  EXPECT_FALSE(st.msg.NewBulletinFlag);
  EXPECT_TRUE(OnScreen(" BULLETINS OF GENERAL INTEREST  "));
  EXPECT_EQ(RTrim(st.platform.screen->TextRow(4)), "K1ABC> BLN1 :Hamfest sunday");
  EXPECT_EQ(RTrim(st.platform.screen->TextRow(6)), "W1AW> BLN1  :Field day this weekend");
  Extended(18, "");
  EXPECT_EQ(st.msg.BulletinCount, 0);
}

TEST_F(MessageKeys, TelemetryPageShowsScaledRowsAndRefreshes) {
  // The first three coefficients scale channel one as 0·v² + 0.1·v + 0, so 123 shows as 12.3 and
  // 200 as 20.
  ReceiveTncLine(st, "N0CALL>APRS::N0CALL   :EQNS.0,.1,0,0,1,0,0,1,0,0,1,0,0,1,0");
  ReceiveTncLine(st, "N0CALL>APRS:T#005,123,045,067,089,100,10101010");
  Keys("LT");
  EXPECT_EQ(st.core.DisplayMode, "TLM");
  EXPECT_TRUE(OnScreen(" APRS TELEMETRY FOR the APRS Mic-Encoder"));
  EXPECT_EQ(Left(st.platform.screen->TextRow(7), 24), "N0CALL 005 1016  12.3   ");
  st.core.Now += 10;
  // No key follows this packet: the open page redraws itself, with the new row on top and the old
  // one moved down.
  ReceiveTncLine(st, "N0CALL>APRS:T#006,200,045,067,089,100,10101010");
  EXPECT_EQ(Left(st.platform.screen->TextRow(7), 24), "N0CALL 006 1016  20     ");
  EXPECT_EQ(Left(st.platform.screen->TextRow(8), 10), "N0CALL 005");
}

}  // namespace
}  // namespace tavro::test
