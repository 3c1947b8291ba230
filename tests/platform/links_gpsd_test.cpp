#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/links/gpsd_link.h"
#include "platform/serial.h"
#include "support/fake_platform.h"
#include "support/loopback.h"

namespace tavro {
namespace {

std::string ReadUntil(SerialChannel& ch, const std::string& until) {
  std::string got;
  test::Eventually([&] {
    got += ch.Read(ch.BytesWaiting());
    return got.find(until) != std::string::npos;
  });
  return got;
}

TEST(GpsdLink, AsksForTheNmeaWatchAndPassesOnlySentences) {
  test::FakeClock clock;
  test::LoopbackListener daemon;
  auto link = MakeSerialChannel("gpsd://127.0.0.1:" + std::to_string(daemon.port()), clock);
  link->Open({});
  const int peer = daemon.Accept();
  ASSERT_GE(peer, 0);
  EXPECT_EQ(test::ReceiveFrom(peer, 100, 2000, "\n"), GpsdLink::kWatch);
  test::SendTo(peer,
               "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n"
               "{\"class\":\"DEVICES\",\"devices\":[]}\r\n"
               "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
               "{\"class\":\"TPV\"}\n$GPGGA,cut");
  EXPECT_EQ(ReadUntil(*link, "*6A\r\n"), "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
  EXPECT_EQ(link->BytesWaiting(), 0);  // the cut sentence waits for its end
  test::SendTo(peer, ",1\n");
  EXPECT_EQ(ReadUntil(*link, "\r\n"), "$GPGGA,cut,1\r\n");
  EXPECT_TRUE(link->GetModemStatus().dsr);
  link->Write("$GPWPL,ignored\r\n");
  close(peer);
}

TEST(GpsdLink, ComesBackAfterTheDaemonGoes) {
  test::FakeClock clock;
  test::LoopbackListener daemon;
  GpsdLink link(clock, HostPort{"127.0.0.1", daemon.port()});
  link.Open({});
  int peer = daemon.Accept();
  ASSERT_GE(peer, 0);
  close(peer);
  test::Eventually([&] {
    link.BytesWaiting();
    return !link.GetModemStatus().dsr;
  });
  // Tried again with back-off: a second or two later.
  peer = -1;
  for (int i = 0; i < 4 && peer < 0; ++i) {
    clock.Advance(1);
    link.BytesWaiting();
    peer = daemon.Accept(100);
  }
  ASSERT_GE(peer, 0);
  EXPECT_EQ(test::ReceiveFrom(peer, 100, 2000, "\n"), GpsdLink::kWatch);
  close(peer);
}

TEST(GpsdLink, BadAddressGivesAPortThatFailsToOpen) {
  auto link = MakeSerialChannel("gpsd://nohostport");
  EXPECT_THROW(link->Open({}), PlatformError);
}

}  // namespace
}  // namespace tavro
