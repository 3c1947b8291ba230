// Dire Wolf as a real KISS TNC peer: it demodulates audio made by
// gen_packets from known packets, and "transmits" (into a null audio
// device) what our link sends. Everything runs on loopback and ends within
// a bounded time; the test is skipped where Dire Wolf is not installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/posix/real_clock.h"
#include "platform/serial.h"
#include "support/direwolf_peer.h"
#include "support/loopback.h"

namespace tavro {
namespace {

class DirewolfKiss : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::OnPath("direwolf") || !test::OnPath("gen_packets")) GTEST_SKIP() << "direwolf or gen_packets not installed";
    peer_ = std::make_unique<test::DirewolfPeer>();
    ASSERT_TRUE(peer_->Started());
  }

  std::unique_ptr<test::DirewolfPeer> peer_;
};

TEST_F(DirewolfKiss, HeardPacketsArriveAndConverseLinesAreTransmitted) {
  const std::vector<std::string> packets = {
      "N0CALL-9>APRS,WIDE1-1,WIDE2-1:!3859.11N/07629.20W>test one",
      "W1AW>APZTST,RELAY*,WIDE2-1:>status two",
      "K1ABC-15>APRS,WIDE1-1,WIDE2-2*:=3859.11N/07629.20W_weather three",
  };

  RealClock clock;
  auto link = MakeSerialChannel(peer_->KissUri(), clock);
  link->Open({});
  // Dire Wolf passes frames only to clients already attached.
  ASSERT_TRUE(test::Eventually([&] { return link->GetModemStatus().dsr; }, 15000)) << link->Describe();
  for (const std::string& packet : packets) ASSERT_TRUE(peer_->Hear(packet)) << "gen_packets made no audio";

  std::string heard;
  bool all = test::Eventually([&] {
    heard += link->Read(link->BytesWaiting());
    return heard.find("three\r\n") != std::string::npos;
  }, 20000);
  ASSERT_TRUE(all) << heard;
  EXPECT_EQ(heard, packets[0] + "\r\n" + packets[1] + "\r\n" + packets[2] + "\r\n");

  link->Write("\x03MYCALL N0CALL-7\rUN APZtst VIA WIDE1-1,WIDE2-2\rconv\r");
  link->Write("!3859.11N/07629.20W-TAVRO link test\r");
  const std::string sent = "[0L] N0CALL-7>APZTST,WIDE1-1,WIDE2-2:!3859.11N/07629.20W-TAVRO link test";
  bool transmitted = test::Eventually([&] {
    link->BytesWaiting();
    return peer_->Log().find(sent) != std::string::npos;
  }, 15000);
  EXPECT_TRUE(transmitted) << peer_->Log();
}

}  // namespace
}  // namespace tavro
