#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>

#include <algorithm>

#include "platform/links/ax25.h"
#include "platform/links/kiss.h"
#include "platform/links/kiss_link.h"
#include "platform/serial.h"
#include "support/fake_platform.h"
#include "support/loopback.h"

namespace tavro {
namespace {

using namespace std::string_literals;

UiFrame Frame(const char* src, const char* dest, std::vector<std::pair<const char*, bool>> digis, const char* info) {
  UiFrame f;
  ParseAddress(src, &f.source);
  ParseAddress(dest, &f.dest);
  for (auto [call, repeated] : digis) {
    Ax25Address a;
    ParseAddress(call, &a);
    a.repeated = repeated;
    f.digis.push_back(a);
  }
  f.info = info;
  return f;
}

// Everything the link printed, waiting until it ends with until.
std::string ReadUntil(SerialChannel& ch, const std::string& until) {
  std::string got;
  test::Eventually([&] {
    got += ch.Read(ch.BytesWaiting());
    return got.size() >= until.size() && got.compare(got.size() - until.size(), until.size(), until) == 0;
  });
  return got;
}

class KissLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link_ = MakeSerialChannel("kiss-tcp://127.0.0.1:" + std::to_string(server_.port()), clock_);
    link_->Open({});
    peer_ = server_.Accept();
    ASSERT_GE(peer_, 0);
    ASSERT_TRUE(test::Eventually([&] { return link_->GetModemStatus().dsr; }));
  }
  void TearDown() override {
    if (peer_ >= 0) close(peer_);
  }

  test::FakeClock clock_;
  test::LoopbackListener server_;
  std::unique_ptr<SerialChannel> link_;
  int peer_ = -1;
};

TEST_F(KissLinkTest, HeardFramesBecomeMonitoredLines) {
  EXPECT_NE(link_->Describe().find("(connected)"), std::string::npos);
  std::string one = KissEncode(EncodeUiFrame(Frame("N0CALL-9", "APRS", {{"WIDE1-1", true}, {"WIDE2-1", false}},
                                                   "!3859.11N/07629.20W>moving")));
  std::string two = KissEncode(EncodeUiFrame(Frame("W1AW", "APZTST", {}, ">status")));
  std::string noise = "\x01garbage"s + KissEncode("not ax.25") + "\xC0\x06\x01\xC0"s;
  // Half a frame, then the rest with noise and a second frame in one read.
  test::SendTo(peer_, one.substr(0, 9));
  EXPECT_EQ(link_->BytesWaiting(), 0);
  test::SendTo(peer_, one.substr(9) + noise + two);
  EXPECT_EQ(ReadUntil(*link_, "status\r\n"),
            "N0CALL-9>APRS,WIDE1-1*,WIDE2-1:!3859.11N/07629.20W>moving\r\nW1AW>APZTST:>status\r\n");
}

// A burst larger than the link holds, all waiting at once: the link takes
// it as the program reads, leaving the rest with the transport, so nothing
// is dropped and the lines come in order.
TEST(KissLink, ABurstWaitsInTheTransportUntilTheProgramReads) {
  test::FakeClock clock;
  auto transport = std::make_unique<test::FakeSerial>();
  test::FakeSerial* wire = transport.get();
  KissLink link(clock, std::move(transport), "kiss:/dev/test", false);
  link.Open({});
  std::string frames;
  const int count = 5000;  // some 120 KB of monitored lines
  for (int i = 0; i < count; ++i)
    frames += KissEncode(EncodeUiFrame(Frame("N0CALL", "APRS", {}, (">line " + std::to_string(i)).c_str())));
  wire->Feed(frames);
  std::string got;
  for (int pass = 0; pass < 1000 && link.BytesWaiting() > 0; ++pass) got += link.Read(4000);
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), count);
  EXPECT_EQ(link.LinesDropped(), 0);
  const std::string last = "N0CALL>APRS:>line 4999\r\n";
  ASSERT_GE(got.size(), last.size());
  EXPECT_EQ(got.substr(got.size() - last.size()), last);
}

TEST_F(KissLinkTest, ConverseLinesGoOutAsKissFrames) {
  link_->Write("\x03\x03\x03");
  link_->Write("MYCALL N0CALL-7\r");
  link_->Write("UN APZtst VIA WIDE1-1,WIDE2-2\r");
  link_->Write("conv\r");
  EXPECT_EQ(ReadUntil(*link_, "conv\r\n"),
            "\r\ncmd:\r\ncmd:\r\ncmd:MYCALL N0CALL-7\r\ncmd:UN APZtst VIA WIDE1-1,WIDE2-2\r\ncmd:conv\r\n");
  link_->Write("!4903.50N/07201.75W-Test \xC0 end\r");
  std::string bytes = test::ReceiveFrom(peer_, 1000, 2000, "\xC0");
  KissDecoder d;
  KissFrame frame;
  bool got = false;
  for (char c : bytes) got = KissFeed(d, static_cast<uint8_t>(c), &frame) || got;
  ASSERT_TRUE(got);
  UiFrame ui;
  ASSERT_TRUE(DecodeUiFrame(frame.data, &ui));
  EXPECT_EQ(MonitorLine(ui), "N0CALL-7>APZTST,WIDE1-1,WIDE2-2:!4903.50N/07201.75W-Test \xC0 end");
}

TEST_F(KissLinkTest, ReconnectsByItselfWithBackOff) {
  close(peer_);
  peer_ = -1;
  EXPECT_TRUE(test::Eventually([&] {
    link_->BytesWaiting();
    return !link_->GetModemStatus().dsr;
  }));
  EXPECT_TRUE(link_->IsOpen());  // still a TNC to the program
  EXPECT_NE(link_->Describe().find("down, retry in 1 s"), std::string::npos) << link_->Describe();
  // The reason alone: the link goes by its own name, not the tcp:// under it.
  EXPECT_EQ(link_->Link().why, "closed by the other end");
  link_->Write("\x03MYCALL N0CALL\rK\rlost\r");  // dropped: nowhere to go
  EXPECT_EQ(server_.Accept(50), -1);
  EXPECT_NEAR(link_->SecondsUntilData(), 1.0, 1e-6);

  clock_.Advance(1.0);
  link_->BytesWaiting();
  peer_ = server_.Accept();
  ASSERT_GE(peer_, 0);
  ASSERT_TRUE(test::Eventually([&] { return link_->GetModemStatus().dsr; }));
  link_->Write("back\r");
  std::string bytes = test::ReceiveFrom(peer_, 1000, 2000, "back\xC0");
  EXPECT_NE(bytes.find("back"), std::string::npos);
  EXPECT_EQ(bytes.find("lost"), std::string::npos);

  // After a good connection the first wait is 1 s again.
  close(peer_);
  peer_ = -1;
  EXPECT_TRUE(test::Eventually([&] {
    link_->BytesWaiting();
    return !link_->GetModemStatus().dsr;
  }));
  clock_.Advance(0.9);
  link_->BytesWaiting();
  EXPECT_EQ(server_.Accept(50), -1);
  clock_.Advance(0.2);
  link_->BytesWaiting();
  peer_ = server_.Accept();
  EXPECT_GE(peer_, 0);
}

TEST(KissLink, WaitsLongerEachTimeThePeerIsAbsent) {
  int port = 0;
  {
    test::LoopbackListener gone;
    port = gone.port();
  }
  test::FakeClock clock;
  auto link = MakeSerialChannel("kiss-tcp://127.0.0.1:" + std::to_string(port), clock);
  link->Open({});
  EXPECT_TRUE(link->IsOpen());
  for (int wait : {1, 2, 4, 8}) {
    EXPECT_TRUE(test::Eventually([&] {
      link->BytesWaiting();
      return link->Describe().find("retry in " + std::to_string(wait) + " s") != std::string::npos;
    })) << link->Describe();
    clock.Advance(wait);
  }
  EXPECT_EQ(link->GetModemStatus().dsr, false);
  EXPECT_EQ(link->Link().why, "connect: Connection refused");
}

TEST(KissLink, OnASerialLineAtItsOwnSpeed) {
  int master = -1, slave = -1;
  char name[128];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  test::FakeClock clock;
  auto link = MakeSerialChannel("kiss:" + std::string(name) + "?baud=19200", clock);
  SerialSettings program;
  program.baud = 1200;  // what the program asks for the TNC port
  link->Open(program);
  EXPECT_TRUE(link->GetModemStatus().dsr);
  termios tio{};
  tcgetattr(slave, &tio);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
  std::string frame = KissEncode(EncodeUiFrame(Frame("N0CALL", "APRS", {{"WIDE2", true}}, ">serial")));
  ASSERT_EQ(write(master, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  EXPECT_EQ(ReadUntil(*link, "\r\n"), "N0CALL>APRS,WIDE2*:>serial\r\n");
  link->Write("\x03MY N0CALL\rK\rup\r");
  std::string bytes = test::ReceiveFrom(master, 1000, 2000, "up\xC0");
  EXPECT_NE(bytes.find("up\xC0"), std::string::npos);
  close(master);
  close(slave);
}

}  // namespace
}  // namespace tavro
