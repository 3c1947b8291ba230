// What the operator reads about the link, from the running program against
// real peers on loopback: an APRS-IS server (with and without a passcode),
// a KISS TNC, Dire Wolf with gpsd beside it, and a KISS port nobody serves.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/peer_support.h"
#include "core/text.h"
#include "devices/peer_process.h"
#include "support/direwolf_peer.h"

namespace tavro::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 43;

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t at = 0;
  while (at < screen.size()) {
    size_t end = screen.find('\n', at);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

std::string Row(const std::string& screen, int row) {
  const std::vector<std::string> rows = Rows(screen);
  return row >= 1 && static_cast<size_t>(row) <= rows.size() ? rows[static_cast<size_t>(row) - 1] : "";
}

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

int LinesFrom(const std::vector<HeardLine>& heard, const std::string& call) {
  int n = 0;
  for (const HeardLine& h : heard) n += h.from == call;
  return n;
}

class OperatorLinks : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("TAVRO_APRSIS_PASSCODE");
    for (const std::string& dir : dirs_) fs::remove_all(dir);
  }
  std::string Station(const std::string& call, const StationSetup& setup = {}) {
    dirs_.push_back(PrepareStation(call, setup));
    return dirs_.back();
  }
  // A minute of fixes a second apart, as a GPS on the road gives them.
  static bool MakeDriveLog(const std::string& dir, const std::string& log) {
    PeerProcess make({Python(), std::string(TAVRO_SOURCE_DIR) + "/tools/make_drive_nmea.py", log, "--fixes", "60",
                      "--interval", "1"},
                     dir + "/make.out");
    return make.Wait(10000);
  }
  std::vector<std::string> dirs_;
};

// Without a passcode the link field says so for the whole run, and an XMT
// Posit that cannot go out says why; nothing reaches the server.
TEST_F(OperatorLinks, ReceiveOnlyLoginIsShownAndATransmitSaysWhyNot) {
  unsetenv("TAVRO_APRSIS_PASSCODE");
  RelayServer server;
  const std::string alpha = Station("Q3AAA");
  ASSERT_FALSE(alpha.empty());
  const pid_t a = StartStation(alpha, "aprs-is://127.0.0.1:" + std::to_string(server.port()), "{WAIT:12}XP", 16, "",
                               alpha + "/screen.png");
  AwaitStation(a, 40);
  const std::string screen = ReadWholeFile(alpha + "/screen.txt");
  EXPECT_EQ(Row(screen, kRows - 2).substr(0, 5), "recv ") << screen;
  EXPECT_TRUE(Contains(Row(screen, kRows), "Not sent: APRS-IS login is receive-only: no passcode")) << screen;
  EXPECT_EQ(LinesFrom(server.Heard(), "Q3AAA"), 0);
}

// An APRS-IS link has no digipeaters: after its transmissions no warning
// that none was heard. A KISS TNC is a radio link: the check stays.
TEST_F(OperatorLinks, DigipeatWarningOnlyOnARadioLink) {
  setenv("TAVRO_APRSIS_PASSCODE", "12345", 1);
  RelayServer server;
  KissPeer tnc("Q3BBB", 1);
  const std::string internet = Station("Q3AAA");
  const std::string radio = Station("Q3CCC");
  ASSERT_FALSE(internet.empty());
  ASSERT_FALSE(radio.empty());
  const pid_t a = StartStation(internet, "aprs-is://127.0.0.1:" + std::to_string(server.port()), "", 40);
  const pid_t c = StartStation(radio, "kiss-tcp://127.0.0.1:" + std::to_string(tnc.port()), "", 40);
  AwaitStation(a, 60);
  AwaitStation(c, 30);
  const std::string internet_screen = ReadWholeFile(internet + "/screen.txt");
  const std::string radio_screen = ReadWholeFile(radio + "/screen.txt");
  EXPECT_GT(LinesFrom(server.Heard(), "Q3AAA"), 0);  // it did transmit
  EXPECT_EQ(Row(internet_screen, kRows - 2).substr(0, 5), " up  ");
  EXPECT_FALSE(Contains(internet_screen, "DIGIpeat")) << internet_screen;
  EXPECT_EQ(RTrim(Row(radio_screen, kRows - 1)), " TAVRO did not see a DIGIpeat of your last packet...")
      << radio_screen;
}

// A KISS TNC that goes away: the notice fits its row, names the port as it
// was given (not the tcp:// beneath it) and leaves the retry time to the
// link field. (Not transmitting, CONTROLS Xmt: a packet that cannot go out
// has a notice of its own.)
TEST_F(OperatorLinks, LinkDownNoticeNamesThePortAsGiven) {
  auto tnc = std::make_unique<KissPeer>("Q3BBB", 1);
  const std::string uri = "kiss-tcp://127.0.0.1:" + std::to_string(tnc->port());
  const std::string alpha = Station("Q3AAA");
  ASSERT_FALSE(alpha.empty());
  const pid_t a = StartStation(alpha, uri, "CX", 16, "", alpha + "/screen.png");
  std::this_thread::sleep_for(std::chrono::seconds(6));
  tnc.reset();
  AwaitStation(a, 30);
  const std::string screen = ReadWholeFile(alpha + "/screen.txt");
  const std::string notice = RTrim(Row(screen, kRows));
  EXPECT_EQ(Left(Mid(notice, 6), 17 + uri.size() + 2), "COM1: link down: " + uri + " (") << screen;
  EXPECT_EQ(notice.back(), ')') << screen;  // whole, not cut
  EXPECT_FALSE(Contains(notice, "retry")) << screen;
  EXPECT_LE(notice.size(), 80u);
  EXPECT_EQ(Left(Row(screen, kRows - 2), 2), "dn") << screen;
}

// Dire Wolf hears nothing while gpsd feeds a fix every second: the channel
// is quiet, and no load is shown.
TEST_F(OperatorLinks, GpsSentencesAreNoChannelLoad) {
  if (!OnPath("gpsfake") || !OnPath("gpsd")) GTEST_SKIP() << "gpsd and gpsfake are not installed";
  DirewolfPeer direwolf;
  if (!direwolf.Started()) GTEST_SKIP() << "Dire Wolf is not installed";
  const std::string alpha = Station("Q3AAA", {.gps_on_com2 = true});
  ASSERT_FALSE(alpha.empty());
  const std::string log = alpha + "/drive.nmea";
  ASSERT_TRUE(MakeDriveLog(alpha, log));
  int gpsd_port = 0;
  {
    LoopbackListener probe;
    gpsd_port = probe.port();
  }
  // The log is played over and over for the whole run: played once, it
  // could end before the station's last fix window, which then shows only
  // "Getting NMEA fix...".
  PeerProcess gpsfake({"gpsfake", "-q", "-c", "0.2", "-P", std::to_string(gpsd_port), log}, alpha + "/gpsfake.out");
  ASSERT_GT(gpsfake.pid(), 0);
  const pid_t a = StartStation(alpha, direwolf.KissUri(), "", 40, "gpsd://127.0.0.1:" + std::to_string(gpsd_port),
                               alpha + "/screen.png");
  AwaitStation(a, 60);
  const std::string screen = ReadWholeFile(alpha + "/screen.txt");
  // The fixes were taken; which sentence was last on screen depends on how
  // late in the feed the station stopped.
  EXPECT_TRUE(Contains(screen, "good RMC") || Contains(screen, "good GGA")) << screen;
  EXPECT_FALSE(Contains(screen, "Channel Load")) << screen;
}

// A GPS sharing the TNC port prints two sentences a second and nothing is
// heard: the channel is just as quiet, and no load is shown.
TEST_F(OperatorLinks, GpsLinesOnTheTncPortAreNoChannelLoad) {
  const std::string alpha = Station("Q3AAA", {.gps_via_tnc = true});
  ASSERT_FALSE(alpha.empty());
  const std::string log = alpha + "/drive.nmea";
  ASSERT_TRUE(MakeDriveLog(alpha, log));
  // Replayed as the TNC port's lines, every half second.
  std::string replay;
  double at = 0;
  for (const std::string& line : Rows(ReadWholeFile(log))) {
    if (Left(line, 1) != "$") continue;
    replay += std::to_string(at) + "\t" + RTrim(line) + "\n";
    at += 0.5;
  }
  std::ofstream(alpha + "/gps.log", std::ios::binary) << replay;
  const pid_t a = StartStation(alpha, "replay:" + alpha + "/gps.log", "", 40, "", alpha + "/screen.png");
  AwaitStation(a, 60);
  const std::string screen = ReadWholeFile(alpha + "/screen.txt");
  EXPECT_TRUE(Contains(screen, "good RMC")) << screen;  // the fixes were taken
  EXPECT_FALSE(Contains(screen, "Channel Load")) << screen;
}

}  // namespace
}  // namespace tavro::test
