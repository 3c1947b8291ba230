#include "core/tnc_input.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace tavro {
namespace {

// Command replies come out of the held bytes; the packets heard among them
// stay, in their order, for the receive step.
TEST(TncReplies, RepliesAreTakenAndHeardPacketsStay) {
  test::TestStation ts;
  TncLineBuffer& held = ts.st.core.TncRxBuffer;
  held.Assign("K1ABC>APRS:!first\rUNPROTO APRS VIA WIDE2-2\r\nK2ABC>APRS:>second\rcmd:");
  EXPECT_EQ(TakeTncReply(ts.st, false), "UNPROTO APRS VIA WIDE2-2");
  EXPECT_EQ(held.Held(), "K1ABC>APRS:!first\r\nK2ABC>APRS:>second\rcmd:");
  EXPECT_EQ(TakeTncReply(ts.st, false), "");  // "cmd:" has no line end yet
  EXPECT_EQ(TakeTncReply(ts.st, true), "cmd:");
  EXPECT_EQ(held.Held(), "K1ABC>APRS:!first\r\nK2ABC>APRS:>second\r");
  EXPECT_EQ(TakeTncReply(ts.st, true), "");

  held.Assign("MYCALL N0CALL\rK3ABC>APRS:=third\rcmd:");
  DropTncReplies(ts.st);
  EXPECT_EQ(held.Held(), "K3ABC>APRS:=third\rcmd:");
}

// A TNC that takes commands at once answers at once: no wait for a reply
// that a replayed log never gives.
TEST(TncReplies, AChannelThatAnswersAtOnceIsNotWaitedFor) {
  test::TestStation ts;
  ts.fake.com[1].commands_at_once = true;
  ts.st.settings.TncPortName = "COM1:";
  const double start = ts.fake.clock.Monotonic();
  EXPECT_EQ(AwaitTncReply(ts.st, 1), "");
  EXPECT_EQ(ts.fake.clock.Monotonic(), start);
  ts.fake.com[1].commands_at_once = false;
  EXPECT_EQ(AwaitTncReply(ts.st, 1), "");
  EXPECT_GE(ts.fake.clock.Monotonic() - start, 1);
}

}  // namespace
}  // namespace tavro
