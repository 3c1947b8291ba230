// A configured station beacons through Dire Wolf on its own schedule, with
// no key pressed: Dire Wolf transmits the frames and its own decoder reads
// back position, symbol and comment; a "?APRS?" heard over the air is
// answered within the query delay. Skipped where Dire Wolf is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "core/ports.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "platform/posix/real_clock.h"
#include "platform/serial.h"
#include "rx/packet_input.h"
#include "station/main_loop.h"
#include "station/receive_line.h"
#include "support/direwolf_peer.h"
#include "support/fake_platform.h"
#include "support/loopback.h"
#include "tavro_version.h"
#include "tx/port_setup.h"
#include "tx/tnc_init.h"
#include "tx/tx_state.h"
#include "tx/xmt_commands.h"

namespace tavro {
namespace {

using test::DirewolfPeer;

// The monitored line Dire Wolf logged as transmitted ("[0L] ...") that
// holds text, or "".
std::string Transmitted(const std::string& log, const std::string& text) {
  size_t at = log.find(text);
  while (at != std::string::npos) {
    const size_t start = log.rfind('\n', at) + 1;
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("[0L] ", 0) == 0) {
      std::string frame = line.substr(5);
      while (!frame.empty() && (frame.back() == '\r' || frame.back() == ' ')) frame.pop_back();
      return frame;
    }
    at = log.find(text, at + 1);
  }
  return "";
}

// The position decode_aprs printed ("N 38 58.8000, W 076 29.0000"), in
// degrees north and west; false when there is none.
bool DecodedPosition(const std::string& decoded, double& lat, double& lon) {
  const size_t at = decoded.find("N ") != std::string::npos ? decoded.find("N ") : decoded.find("S ");
  if (at == std::string::npos) return false;
  int lat_d = 0, lon_d = 0;
  double lat_m = 0, lon_m = 0;
  char ns = 0, ew = 0;
  if (std::sscanf(decoded.c_str() + at, "%c %d %lf, %c %d %lf", &ns, &lat_d, &lat_m, &ew, &lon_d, &lon_m) != 6)
    return false;
  lat = (lat_d + lat_m / 60) * (ns == 'S' ? -1 : 1);
  lon = (lon_d + lon_m / 60) * (ew == 'E' ? -1 : 1);
  return true;
}

constexpr double kLat = 38 + 58.80 / 60, kLon = 76 + 29.00 / 60;

class DirewolfBeacon : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::OnPath("direwolf") || !test::OnPath("gen_packets") || !test::OnPath("decode_aprs"))
      GTEST_SKIP() << "direwolf, gen_packets or decode_aprs not installed";
    peer_ = std::make_unique<DirewolfPeer>();
    ASSERT_TRUE(peer_->Started());
    link_ = MakeSerialChannel(peer_->KissUri(), real_clock_);
    t_.fake.platform.com[1] = link_.get();
    Station& st = t_.st;
    st.table.StationLine[0] = Fit("N0CALL-7  @000000z3858.80N/07629.00W-PHG5230/TAVRO peer test", 80);
    st.table.StatusLines[0] = Fit("N0CALL-7  000000 >000000zOn the air from TAVRO", 80);
    st.settings.TncPresent = st.settings.TransmitEnabled = -1;
    st.settings.BeepsOff = -1;
    st.settings.TncPortName = "COM1:";
    st.settings.TncBaud = 9600;
    st.tx.PathSetting = st.tx.TncPathSet = " VIA WIDE1-1";
    t_.fake.files.MakeDir("SYSTEM");
    t_.fake.files.Write("SYSTEM\\INITTAPR.TNC", "* nothing beyond the fixed commands\r\n");
    OpenPorts(st);
    // Dire Wolf passes frames only to clients already attached.
    ASSERT_TRUE(test::Eventually([&] { return link_->GetModemStatus().dsr; }, 15000)) << link_->Describe();
    InitialiseTnc(st, 0);  // MYCALL and the path again, now that the link is up
  }

  // One housekeeping tick five station seconds on, the receive step, and a
  // little real time for the link and Dire Wolf.
  void Tick() {
    t_.fake.clock.Advance(5);
    HousekeepingTick(t_.st);
    // The transmit dialogue may already have taken heard lines off the port.
    while (WaitingBytes(link_.get()) > 5 || TncLineReady(t_.st)) PollTncPort(t_.st);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }

  // Ticks until Dire Wolf has transmitted a frame holding text; the frame.
  std::string TickUntilSent(const std::string& text, int max_ticks = 60) {
    for (int i = 0; i < max_ticks; ++i) {
      Tick();
      std::string frame = Transmitted(peer_->Log(), text);
      if (!frame.empty()) return frame;
    }
    return "";
  }

  test::TestStation t_;
  RealClock real_clock_;
  std::unique_ptr<DirewolfPeer> peer_;
  std::unique_ptr<SerialChannel> link_;
};

TEST_F(DirewolfBeacon, PositionAndStatusInEachFormatDecodeInDireWolf) {
  struct Format {
    char answer;             // the FORMATS answer that selects it ('N' normal)
    const char* sent;        // what the transmitted payload begins with
    double lat_step, lon_step;  // resolution in degrees
    const char* extra;       // more that the decoder must report
  } formats[] = {
      {'N', ":=3858.80", 0.0002, 0.0002, "25 W height=40 3dBi"},
      {'C', ":=/", 1 / 4186.0, 1 / 2093.0, "range="},
      {'G', ":>FM18sx/- ", 2.5 / 60, 5.0 / 60, "Grid square = FM18sx"},
  };
  for (const Format& f : formats) {
    FormatsAnswer(t_.st, 'N');
    if (f.answer != 'N') FormatsAnswer(t_.st, f.answer);
    const std::string frame = TickUntilSent(f.sent);
    ASSERT_EQ(frame.rfind("N0CALL-7>APZ" + std::string(kVersionCode) + ",WIDE1-1:", 0), 0u) << f.answer << "\n" << peer_->Log();
    const std::string decoded = peer_->Decode(frame);
    double lat = 0, lon = 0;
    ASSERT_TRUE(DecodedPosition(decoded, lat, lon)) << decoded;
    EXPECT_NEAR(lat, kLat, f.lat_step) << decoded;
    EXPECT_NEAR(lon, kLon, f.lon_step) << decoded;
    EXPECT_NE(decoded.find("House"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("TAVRO peer test"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find(f.extra), std::string::npos) << decoded;
  }
  // The status went out on its own schedule too.
  const std::string status = Transmitted(peer_->Log(), "zOn the air from TAVRO");
  ASSERT_EQ(status.rfind("N0CALL-7>APZ" + std::string(kVersionCode) + ",WIDE1-1:>", 0), 0u) << peer_->Log();
  EXPECT_NE(peer_->Decode(status).find("Status Report"), std::string::npos);
}

TEST_F(DirewolfBeacon, AQueryHeardOverTheAirIsAnsweredWithinTheQueryDelay) {
  ASSERT_NE(TickUntilSent("/07629.00W-PHG5230/TAVRO peer test"), "") << peer_->Log();
  // A long decayed interval: nothing would go for a quarter of an hour.
  t_.st.tx.PositionDueTime = t_.st.core.Now + 900;
  const double before = t_.st.tx.PositionDueTime;
  const size_t sent_before = peer_->Log().size();
  ASSERT_TRUE(peer_->Hear("W1AW>APRS,WIDE2-1:?APRS?"));
  double heard_at = 0;
  for (int i = 0; i < 100 && heard_at == 0; ++i) {
    Tick();
    if (t_.st.tx.PositionDueTime < before) heard_at = t_.fake.clock.Now();
  }
  ASSERT_GT(heard_at, 0) << peer_->Log();
  // Sent no later than 5 + 59 s after the query (VHF), plus one tick: the
  // transmitter moves the due time on when it sends.
  const double due = t_.st.tx.PositionDueTime;
  EXPECT_LE(due - heard_at, 64);
  double answered_at = 0;
  for (int i = 0; i < 20 && answered_at == 0; ++i) {
    Tick();
    if (t_.st.tx.PositionDueTime != due) answered_at = t_.fake.clock.Now();
  }
  ASSERT_GT(answered_at, 0);
  EXPECT_LE(answered_at - heard_at, 64 + 5.5);
  // And Dire Wolf transmitted it.
  const bool on_air = test::Eventually([&] {
    link_->BytesWaiting();
    return !Transmitted(peer_->Log().substr(sent_before), "/07629.00W-PHG5230/TAVRO peer test").empty();
  }, 15000);
  EXPECT_TRUE(on_air) << peer_->Log();
}

}  // namespace
}  // namespace tavro
