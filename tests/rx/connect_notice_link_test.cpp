// A connect notice is the TNC's own: the same words from an APRS-IS server
// over a real connection start no terminal, and the packets after it are
// decoded as ever.
#include <unistd.h>

#include "platform/links/aprs_is_link.h"
#include "receive_fixture.h"
#include "station/receive_line.h"
#include "support/loopback.h"

namespace tavro::test {
namespace {

TEST_F(ReceiveTest, AServerSayingConnectedStartsNoTerminal) {
  LoopbackListener server;
  AprsIsLink link(ts.fake.clock, HostPort{"127.0.0.1", server.port()}, "", "-1");
  link.Open({});
  link.Write("\x03MYCALL N0CALL\rK\r");
  link.Read(link.BytesWaiting());
  const int peer = server.Accept();
  ASSERT_GE(peer, 0);
  ReceiveFrom(peer, 1000, 2000, "\r\n");  // the login
  ts.fake.platform.com[1] = &link;
  st.settings.TncPortName = "COM1:";
  st.settings.TncPresent = -1;
  const int heard = st.core.PacketCount;
  SendTo(peer, "*** CONNECTED to N0CALL\r\n");
  EXPECT_TRUE(Eventually([&] {
    PollTncPort(st);
    return st.core.PacketCount > heard;
  }));
  SendTo(peer, "K1ABC>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-after\r\n");
  EXPECT_TRUE(Eventually([&] {
    PollTncPort(st);
    return SlotOf("K1ABC") > 0;
  }));
  EXPECT_FALSE(TerminalStarted());
  EXPECT_EQ(Mid(Row(SlotOf("K1ABC")), 19, 18), "4903.50N/07201.75W");
  ts.fake.platform.com[1] = &ts.fake.com[1];
  close(peer);
}

}  // namespace
}  // namespace tavro::test
