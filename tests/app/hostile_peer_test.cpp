// The station program against a hostile KISS TNC and a hostile APRS-IS
// server on loopback: a frame or a server line that carries a line end of
// its own stays one packet, and a remote I/O command reaches the output only
// as heard from a listed station. Each case ends with the same command sent
// properly, which does reach the output, so the refusals are the station's.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>

#include "app/peer_support.h"
#include "core/text.h"
#include "platform/links/ax25.h"
#include "platform/links/kiss.h"

namespace tavro::test {
namespace {

std::string Output(const std::string& workdir) {
  std::ifstream in(workdir + "/IOPORT.TXT");
  std::string value;
  std::getline(in, value);
  return value;
}

// A station whose remote I/O list holds Q3OWN.
std::string Station(const std::string& call) {
  const std::string dir = PrepareStation(call);
  std::ofstream(dir + "/IOCALLS.TXT") << "Q3OWN\n";
  return dir;
}

std::string KissFrameFrom(const std::string& source, const std::string& info) {
  UiFrame f;
  ParseAddress(source, &f.source);
  ParseAddress("APRS", &f.dest);
  f.info = info;
  return KissEncode(EncodeUiFrame(f));
}

// The monitor lines of the frames the station sent.
std::string FramesSent(const std::string& bytes) {
  KissDecoder decoder;
  std::string lines;
  for (char c : bytes) {
    KissFrame frame;
    UiFrame ui;
    if (KissFeed(decoder, static_cast<uint8_t>(c), &frame) && DecodeUiFrame(frame.data, &ui))
      lines += MonitorLine(ui) + "\n";
  }
  return lines;
}

bool OutputBecomes(const std::string& workdir, const std::string& value) {
  return Eventually([&] { return Output(workdir) == value; }, 5000);
}

TEST(HostilePeers, AKissFrameWithALineEndInItIsOnePacket) {
  LoopbackListener tnc;
  const std::string dir = Station("Q3KS2");
  const pid_t station = StartStation(dir, "kiss-tcp://127.0.0.1:" + std::to_string(tnc.port()), "", 8);
  const int peer = tnc.Accept(8000);
  ASSERT_GE(peer, 0);
  SendTo(peer, KissFrameFrom("Q3BAD", ">hi\rQ3OWN>APRS::Q3KS2    :SET 7{1\r"));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(Output(dir), "");
  SendTo(peer, KissFrameFrom("Q3OWN", ":Q3KS2    :SET 7{2"));
  EXPECT_TRUE(OutputBecomes(dir, "7"));
  AwaitStation(station, 30);
  const std::string sent = FramesSent(ReceiveFrom(peer, 1 << 20, 500));
  EXPECT_EQ(sent.find(":Q3OWN    :ack1"), std::string::npos) << sent;
  EXPECT_NE(sent.find(":Q3OWN    :ack2"), std::string::npos) << sent;
  close(peer);
  std::filesystem::remove_all(dir);
}

// A message number is echoed in the acknowledgement; a control byte in it
// must not reach the TNC as one (Ctrl-C would put it in command mode and
// the rest of the line would be a command: here a new MYCALL).
TEST(HostilePeers, AControlByteInAMessageNumberIsNotSentToTheTnc) {
  LoopbackListener tnc;
  const std::string dir = Station("Q3KS2");
  const pid_t station = StartStation(dir, "kiss-tcp://127.0.0.1:" + std::to_string(tnc.port()), "", 8);
  const int peer = tnc.Accept(8000);
  ASSERT_GE(peer, 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  SendTo(peer, KissFrameFrom("Q3BAD", ":Q3KS2    :hi{\x03MY Q"));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  SendTo(peer, KissFrameFrom("Q3OWN", ":Q3KS2    :SET 7{2"));
  EXPECT_TRUE(OutputBecomes(dir, "7"));
  AwaitStation(station, 30);
  const std::string sent = FramesSent(ReceiveFrom(peer, 1 << 20, 500));
  EXPECT_NE(sent.find("Q3KS2>APZ010,WIDE,WIDE::Q3OWN    :ack2"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("\nQ>"), std::string::npos) << sent;
  close(peer);
  std::filesystem::remove_all(dir);
}

class AprsIsPeer {
 public:
  AprsIsPeer(const std::string& call, double run_for_s) : dir(Station(call)) {
    setenv("TAVRO_APRSIS_PASSCODE", "12345", 1);
    pid = StartStation(dir, "aprs-is://127.0.0.1:" + std::to_string(server.port()), "", run_for_s);
    fd = server.Accept(8000);
    if (fd < 0) return;
    ReceiveFrom(fd, 1000, 5000, "\r\n");
    SendTo(fd, "# logresp " + call + " verified, server T2TEST\r\n");
  }
  ~AprsIsPeer() {
    if (fd >= 0) close(fd);
    std::filesystem::remove_all(dir);
  }
  // What the station sent, once it has ended.
  std::string Finish() {
    AwaitStation(pid, 30);
    return ReceiveFrom(fd, 1 << 20, 500);
  }

  LoopbackListener server;
  std::string dir;
  pid_t pid = -1;
  int fd = -1;
};

TEST(HostilePeers, AServerLineWithACarriageReturnInItIsOnePacket) {
  AprsIsPeer peer("Q3KS2", 8);
  ASSERT_GE(peer.fd, 0);
  SendTo(peer.fd, "Q3BAD>APRS,TCPIP*,qAC,T2TEST:>hi\rQ3OWN>APRS::Q3KS2    :SET 7{1\r\n");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(Output(peer.dir), "");
  SendTo(peer.fd, "Q3OWN>APRS,TCPIP*,qAC,T2TEST::Q3KS2    :SET 7{2\r\n");
  EXPECT_TRUE(OutputBecomes(peer.dir, "7"));
  const std::string sent = peer.Finish();
  EXPECT_EQ(sent.find(":Q3OWN    :ack1"), std::string::npos) << sent;
  EXPECT_NE(sent.find(":Q3OWN    :ack2"), std::string::npos) << sent;
}

TEST(HostilePeers, RemoteIoThroughAnUnlistedRelayIsStoredAndAcknowledgedButNotApplied) {
  AprsIsPeer peer("Q3AIR", 8);
  ASSERT_GE(peer.fd, 0);
  SendTo(peer.fd, "Q3BAD>APRS,TCPIP*,qAC,T2TEST:}Q3OWN>APRS,TCPIP,Q3BAD*::Q3AIR    :SET 128{03\r\n");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(Output(peer.dir), "");
  const std::string sent = peer.Finish();
  EXPECT_NE(sent.find(":Q3OWN    :ack03"), std::string::npos) << sent;
  const std::string screen = ReadWholeFile(peer.dir + "/screen.txt");
  EXPECT_NE(screen.find("Fm Q3OWN    :SET 128"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" Remote I/O SET from Q3OWN NOT applied: relayed by Q3BAD "), std::string::npos) << screen;
}

TEST(HostilePeers, RemoteIoHeardFromTheListedStationIsApplied) {
  AprsIsPeer peer("Q3AIR", 6);
  ASSERT_GE(peer.fd, 0);
  SendTo(peer.fd, "Q3OWN>APRS,TCPIP*,qAC,T2TEST::Q3AIR    :SET 128{04\r\n");
  EXPECT_TRUE(OutputBecomes(peer.dir, "128"));
  EXPECT_NE(peer.Finish().find(":Q3OWN    :ack04"), std::string::npos);
}

// Writes lines as fast as the station takes them, for seconds_s.
void Flood(int fd, double seconds_s) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds_s);
  std::string block;
  for (long i = 0; std::chrono::steady_clock::now() < end; ++i) {
    block += "Q3F" + std::to_string(i % 1000) + ">APRS,TCPIP*,qAC,T2TEST:!3859.00N/07630.00W>flood " + std::to_string(i) + "\r\n";
    if (block.size() < 16384) continue;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, 20) != 1) continue;
    const ssize_t n = send(fd, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) block.erase(0, static_cast<size_t>(n));
  }
  // The last line whole: a flood that stops mid-line would hold the next one.
  SendTo(fd, block);
}

// A flood costs lines, not the station: it has caught up moments after the
// flood, so what comes next is acted on at once, and the operator is told
// how many lines were dropped.
TEST(HostilePeers, AfterAFloodTheNextCommandIsAppliedAtOnce) {
  AprsIsPeer peer("Q3AIR", 14);
  ASSERT_GE(peer.fd, 0);
  Flood(peer.fd, 5);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  SendTo(peer.fd, "Q3OWN>APRS,TCPIP*,qAC,T2TEST::Q3AIR    :SET 9{05\r\n");
  EXPECT_TRUE(OutputBecomes(peer.dir, "9"));
  peer.Finish();
  const std::string screen = ReadWholeFile(peer.dir + "/screen.txt");
  EXPECT_NE(screen.find("Comm-buffer-overflow: "), std::string::npos) << screen;
}

// A server that trickles bytes and never ends a line is given up on and
// dialled again.
TEST(HostilePeers, ATricklingServerIsDialledAgain) {
  const double limit = 60;  // the link's silence limit
  AprsIsPeer peer("Q3AIR", limit + 12);
  ASSERT_GE(peer.fd, 0);
  const auto start = std::chrono::steady_clock::now();
  int again = -1;
  while (again < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(static_cast<int>(limit) + 15)) {
    send(peer.fd, "x", 1, MSG_NOSIGNAL);
    again = peer.server.Accept(5000);
  }
  ASSERT_GE(again, 0) << "the trickling server was never left";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(static_cast<int>(limit) - 5));
  EXPECT_EQ(ReceiveFrom(again, 1000, 5000, "\r\n").rfind("user Q3AIR pass 12345", 0), 0u);
  close(again);
  peer.Finish();
}

}  // namespace
}  // namespace tavro::test
