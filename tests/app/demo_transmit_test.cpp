// The demo station never transmits: even with its TNC port pointed at a
// live connection and XMT commands typed, only TNC commands reach it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "support/loopback.h"

namespace tavro {
namespace {

TEST(DemoStation, TypedTransmitCommandsSendNoPacket) {
  test::LoopbackListener tnc;
  const std::string command = std::string(TAVRO_BINARY_DIR) + "/src/tavro --demo --headless --run-for 14" +
                              " --com1 tcp://127.0.0.1:" + std::to_string(tnc.port()) +
                              " --keys '{WAIT:2}XP{WAIT:1}{WAIT:9}XS{WAIT:1}' > /dev/null 2>&1";
  std::thread station([&] { EXPECT_EQ(std::system(command.c_str()), 0); });
  const int peer = tnc.Accept(10000);
  std::string heard;
  if (peer >= 0) {
    heard = test::ReceiveFrom(peer, 1 << 20, 20000);
    close(peer);
  }
  station.join();
  ASSERT_GE(peer, 0);
  EXPECT_NE(heard.find("MYCALL Q3DEMO"), std::string::npos) << heard;  // the port was live
  EXPECT_EQ(heard.find("3858.80"), std::string::npos) << heard;
  EXPECT_EQ(heard.find("TAVRO demo"), std::string::npos) << heard;
}

}  // namespace
}  // namespace tavro
