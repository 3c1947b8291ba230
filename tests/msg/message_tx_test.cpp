/*
 * Queues outgoing message lines in a station and checks what reaches the TNC and when. Two plain
 * cases cover the message number and the retry interval; the others mostly add lines with
 * AddOutgoing, run TransmitMessages and read the port back with Sent, which also empties it, so a
 * reading holds just the sends since the last one. Lines and their schedules sit in parallel
 * arrays counted from 1, and some cases set those entries by hand.
 */
#include "msg/message_tx.h"

#include <cmath>

#include "msg/bulletins.h"
#include "msg/message_table.h"
#include "msg/msg_fixture.h"
#include "msg/msg_state.h"

namespace tavro::test {
namespace {

TEST(MessageNumber, RunsFromTenToNinetyNineAndWraps) {
  MsgState m;
  std::vector<int> numbers;
  for (int i = 0; i < 92; ++i) numbers.push_back(TakeMessageNumber(m));
  EXPECT_EQ(numbers.front(), 10);
  EXPECT_EQ(numbers[89], 99);
  EXPECT_EQ(numbers[90], 10);
  EXPECT_EQ(numbers[91], 11);
  m.MessageNumber = 250;  // a damaged stored value starts again at 10
  EXPECT_EQ(TakeMessageNumber(m), 10);
}

struct RetryCase {
  double interval;
  double fraction;
  double next;
};

// The next interval is 2 + interval * (1.35 + 0.5 * fraction), with fraction from 0 up to just
// under 1: 8 and 0.5 give 8 * 1.6 + 2 = 14.8. The 3000 case shows no cap at that length.
TEST(RetryInterval, GrowsByOneThirtyFiveToOneEightyFivePlusTwoSeconds) {
  const RetryCase cases[] = {
      {8, 0, 12.8}, {8, 0.5, 14.8}, {8, 0.999999, 16.8}, {100, 0, 137}, {3000, 0.5, 4802},
  };
  for (const RetryCase& c : cases) EXPECT_NEAR(NextRetryInterval(c.interval, c.fraction), c.next, 1e-3) << c.interval;
}

using MessageSending = MsgTest;

TEST_F(MessageSending, NewLineIsSentAtOnceWithItsNumber) {
  st.msg.MessageNumber = 99;
  const int n = AddOutgoing(st, "To ", "k1abc", "hello");
  ASSERT_EQ(n, 1);
  // The addressee is put in capitals and filled to nine characters, and this short text is filled
  // out before its number. On the air the leading "To " is gone.
  EXPECT_EQ(st.msg.OutgoingLines[1], "To K1ABC    :hello    {99}");
  EXPECT_EQ(st.msg.MessageNumber, 10);
  TransmitMessages(st, "", false);
  EXPECT_EQ(Sent(), std::vector<std::string>{":K1ABC    :hello    {99}"});
  EXPECT_NE(Instr(st.table.MonitorLines[static_cast<size_t>(st.table.MonitorCount)], ">K1ABC    211016 :hello"), 0);
}

TEST_F(MessageSending, ReplyLineHasNoNumberAndIsNeverSent) {
  AddOutgoing(st, "To ", "REPLY", "away from the radio for a while");
  EXPECT_EQ(st.msg.OutgoingLines[1], "To REPLY    :away from the radio for a while");
  AddOutgoing(st, "To ", "LOG", "a note to self for the log");
  TransmitMessages(st, "", false);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MessageSending, OnlyOneWaitingLinePerAddressee) {
  AddOutgoing(st, "To ", "K1ABC", "first line here");
  AddOutgoing(st, "To ", "K1ABC", "second line here");
  AddOutgoing(st, "To ", "W2XYZ", "to someone else");
  TransmitMessages(st, "", false);
  // The second K1ABC line took number 11 when it was added, though it is held back behind the
  // first, so W2XYZ goes out with 12.
  EXPECT_EQ(Sent(), (std::vector<std::string>{":K1ABC    :first line here{10}", ":W2XYZ    :to someone else{12}"}));
  EXPECT_TRUE(st.msg.MessagesPending);
}

TEST_F(MessageSending, WeatherServiceLinesAllGoOut) {
  AddOutgoing(st, "To ", "NWS-WARN", "tornado sighted north");
  AddOutgoing(st, "To ", "NWS-WARN", "hail one inch");
  TransmitMessages(st, "", false);
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Left(st.table.TrafficLines[1], 11), "MY-WX>-WARN");
}

TEST_F(MessageSending, SilentStationIsRetriedOnADecayingSchedule) {
  AddOutgoing(st, "To ", "K1ABC", "are you there");
  std::vector<double> sent_at, interval_after;
  const double start = st.core.Now;
  // One pass a second. Since Sent empties the port, a non-empty reading marks a send in this very
  // second, and the interval stored then is the one just chosen.
  for (double t = start; t < start + 600; t += 1) {
    st.core.Now = t;
    TransmitMessages(st, "", false);
    if (Sent().empty()) continue;
    sent_at.push_back(t);
    interval_after.push_back(st.msg.MessageInterval[1]);
  }
  // Even the fastest growth from 8 gives intervals of at most about 16.8, 33.1, 63.2, 118.9 and
  // 222, so a sixth send still falls within the 600 seconds.
  ASSERT_GE(sent_at.size(), 5u);
  EXPECT_EQ(sent_at[0], start);
  double before = 8;
  for (size_t i = 0; i < interval_after.size(); ++i) {
    EXPECT_GE(interval_after[i], 2 + 1.35 * before) << i;
    EXPECT_LT(interval_after[i], 2 + 1.85 * before) << i;
    if (i + 1 < sent_at.size()) {
      // The clock moves in whole seconds, so a line due after 14.8 s leaves on the 15th.
      EXPECT_EQ(sent_at[i + 1] - sent_at[i], std::ceil(interval_after[i])) << i;
    }
    before = interval_after[i];
  }
  EXPECT_TRUE(st.msg.MessagesPending);
  EXPECT_NEAR(st.msg.NextMessageTime, sent_at.back() + interval_after.back(), 1e-6);
}

TEST_F(MessageSending, NothingGoesOutWhileTransmitIsOff) {
  st.settings.TransmitEnabled = 0;
  AddOutgoing(st, "To ", "K1ABC", "hello there");
  TransmitMessages(st, "", false);
  EXPECT_TRUE(Sent().empty());
  TransmitMessages(st, "M", true);  // not even from the XMT menu
  EXPECT_TRUE(Sent().empty());
  st.settings.TransmitEnabled = -1;
  TransmitMessages(st, "M", true);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(MessageSending, ReplyAckSuffixForTheLastPeer) {
  st.msg.LastPeer = "K1ABC    ";
  st.msg.LastPeerMsgId = "42";
  AddOutgoing(st, "To ", "K1ABC", "got it thanks");
  TransmitMessages(st, "", false);
  EXPECT_EQ(Sent(), std::vector<std::string>{":K1ABC    :got it thanks{10}42"});
}

TEST_F(MessageSending, XmtBulletinsAndMessages) {
  AddOutgoing(st, "To ", "K1ABC", "a message line");
  AddOutgoing(st, "To ", "BLN1", "club meeting friday");
  AddOutgoing(st, "To ", "BLN2", "bring a radio");
  TransmitMessages(st, "", false);
  Sent();
  // Taken after the first pass has put off the next send. The XMT calls must send all the same and
  // leave this time as it is.
  const double before = st.msg.MessageNextTime[1];
  TransmitMessages(st, "B", true);
  EXPECT_EQ(Sent(), (std::vector<std::string>{":BLN1     :club meeting friday{11}", ":BLN2     :bring a radio{12}"}));
  TransmitMessages(st, "M", true);
  EXPECT_EQ(Sent(), std::vector<std::string>{":K1ABC    :a message line{10}"});
  EXPECT_EQ(st.msg.MessageNextTime[1], before);  // no schedule advanced
}

TEST_F(MessageSending, OwnBulletinsAppearOnTheBoard) {
  AddOutgoing(st, "To ", "BLN1", "club meeting friday");
  TransmitMessages(st, "", false);
  ASSERT_EQ(st.msg.BulletinCount, 1);
  EXPECT_EQ(RTrim(st.msg.BulletinLines[1]), "OWN-1> BLN1 :club meeting friday");
}

TEST_F(MessageSending, AutomaticEraseTakesAcknowledgedOrLogLinesFirst) {
  AddOutgoing(st, "To ", "K1ABC", "waiting line");
  AddOutgoing(st, "To ", "LOG", "log line");
  AddOutgoing(st, "To ", "W2XYZ", "acked line");
  // Column 13, counted from 1, is the colon after "To " and the nine-character addressee; the mark
  // overwrites it and the start of the text.
  SetMid(st.msg.OutgoingLines[3], 13, "*ACK* ");
  st.msg.MessageInterval[3] = 77;
  EXPECT_TRUE(EraseOutgoingAuto(st));
  // The log line, second of three, went first, so the acknowledged line moved up to 2. The next
  // call takes that one, and the third finds just the waiting line and returns false.
  EXPECT_EQ(st.msg.OutgoingCount, 2);
  EXPECT_EQ(OutgoingAddressee(st.msg.OutgoingLines[2]), "W2XYZ    ");
  EXPECT_EQ(st.msg.MessageInterval[2], 77);  // schedules move with their lines
  EXPECT_TRUE(EraseOutgoingAuto(st));
  EXPECT_FALSE(EraseOutgoingAuto(st));
  EXPECT_EQ(st.msg.OutgoingCount, 1);
}

TEST_F(MessageSending, MidnightRebasesNextTimesToTheirIntervals) {
  AddOutgoing(st, "To ", "K1ABC", "waiting line");
  st.msg.MessageInterval[1] = 900;
  st.msg.MessageNextTime[1] = 86000;
  // Times count from midnight, so 86000 kept into the new day would put the line off for nearly a
  // day; it falls due at 900 instead.
  RebaseMessageTimes(st);
  EXPECT_EQ(st.msg.MessageNextTime[1], 900);
}

TEST_F(MessageSending, AQueryHurriesWaitingLinesByTheirNumber) {
  AddOutgoing(st, "To ", "K1ABC", "first");
  AddOutgoing(st, "To ", "K2ABC", "second");
  AddOutgoing(st, "To ", "K3ABC", "acknowledged");
  SetMid(st.msg.OutgoingLines[3], 13, "*ACK* ");
  for (int i = 1; i <= 3; ++i) st.msg.MessageNextTime[static_cast<size_t>(i)] = 5000;
  st.msg.MessageNextTime[2] = 1000;
  HurryMessages(st, 2000);
  EXPECT_EQ(st.msg.MessageNextTime[1], 2001);  // due later: line number + time
  EXPECT_EQ(st.msg.MessageNextTime[2], 1000);  // already sooner: kept
  EXPECT_EQ(st.msg.MessageNextTime[3], 5000);  // acknowledged: left alone
}

}  // namespace
}  // namespace tavro::test
