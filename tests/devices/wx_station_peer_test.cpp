// A weather station of ours (tools/wx_station_sim.py) on a pty: Davis
// answers the LOOP poll, an Ultimeter 2000 streams records. The station
// reads it on COM2 through the main loop; the own row then carries the
// weather, and Dire Wolf's decode_aprs reads the same wind, temperature,
// rain and pressure back from the report line made of that row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>

#include "core/text.h"
#include "peer_process.h"
#include "platform/posix/real_clock.h"
#include "platform/serial.h"
#include "station/main_loop.h"
#include "support/fake_platform.h"
#include "support/loopback.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

struct StationCase {
  std::string kind;   // simulator kind
  int station_kind;   // WxStationKind
  std::string baro;   // the pressure decode_aprs gives, inches of mercury
};

class WxPeerTest : public ::testing::TestWithParam<StationCase> {
 protected:
  void SetUp() override {
    if (!test::OnPath("decode_aprs")) GTEST_SKIP() << "Dire Wolf's decode_aprs is not installed";
    dir_ = fs::temp_directory_path() / ("tavro_wx_" + std::to_string(getpid()) + "_" + GetParam().kind);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    sim_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // The simulator's pty, from the first line of its output.
  std::string StartSimulator() {
    const fs::path out = dir_ / "sim.out";
    sim_ = std::make_unique<test::PeerProcess>(
        std::vector<std::string>{test::Python(), std::string(TAVRO_SOURCE_DIR) + "/tools/wx_station_sim.py",
                                 GetParam().kind, "--seconds", "20"},
        out.string());
    std::string pty;
    test::Eventually([&] {
      const std::string text = test::ReadWholeFile(out);
      const size_t nl = text.find('\n');
      if (nl != std::string::npos) pty = text.substr(0, nl);
      return !pty.empty();
    }, 5000);
    return pty;
  }

  // The own row once it carries a weather report, or "" when none came.
  std::string ReadOwnWeather(SerialChannel& port) {
    ts.fake.platform.clock = &clock_;
    ts.fake.platform.host = &host_;
    ts.fake.platform.com[2] = &port;
    st.table.StationLine[0] = Fit("N0CALL    @231200z3858.80N/07629.00W_No WX data", 80);
    st.settings.WxStationKind = GetParam().station_kind;
    st.tx.RainGaugeUnit = 100;
    st.settings.DevicePortName = "COM2:";
    st.settings.DeviceRefreshRate = 1;
    st.core.Now = clock_.Now();
    st.core.NextTickTime = st.core.Now;
    port.Open({2400});
    const double end = clock_.Monotonic() + 10;
    while (clock_.Monotonic() < end) {
      MainLoopPass(st);
      host_.Idle(0.02);
      const std::string& own = st.table.StationLine[0];
      if (Mid(own, 38, 1) != "N" && CharAt(own, 37) == '_' && Instr(own, "t", 45) > 0) return own;
    }
    return {};
  }

  // decode_aprs's reading of one monitored line, colours removed.
  std::string DecodeAprs(const std::string& line) {
    const fs::path in = dir_ / "line.txt", out = dir_ / "decoded.txt";
    std::FILE* f = std::fopen(in.c_str(), "w");
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
    test::PeerProcess decode({"decode_aprs"}, out.string(), in.string());
    EXPECT_TRUE(decode.Wait(10000));
    return std::regex_replace(test::ReadWholeFile(out), std::regex("\x1b\\[[0-9;]*m"), "");
  }

  test::TestStation ts;
  Station& st = ts.st;
  RealClock clock_;
  test::RealHost host_;
  fs::path dir_;
  std::unique_ptr<test::PeerProcess> sim_;
};

TEST_P(WxPeerTest, OwnReportCarriesTheWeatherThatDireWolfReadsBack) {
  const std::string pty = StartSimulator();
  ASSERT_FALSE(pty.empty()) << test::ReadWholeFile(dir_ / "sim.out");
  std::unique_ptr<SerialChannel> port = MakeSerialChannel(pty, clock_);
  const std::string own = ReadOwnWeather(*port);
  ASSERT_FALSE(own.empty()) << RTrim(st.table.StationLine[0]);
  // The simulated station: 270 degrees, 72.4 F, 45 %, 1013.2 mb, 25 clicks.
  EXPECT_EQ(Mid(own, 37, 5), "_270/");
  EXPECT_NE(Instr(own, "t072"), 0) << own;
  EXPECT_NE(Instr(own, "r000p000"), 0) << own;  // the first reading starts the rain history
  EXPECT_NE(Instr(own, "h45"), 0) << own;

  // The position report as the own row gives it.
  const std::string report = RTrim(Left(own, 9)) + ">APRS:" + RTrim(Mid(own, 11));
  const std::string decoded = DecodeAprs(report);
  const double knots = Val(Mid(own, 42, 3));
  char wind[64];
  std::snprintf(wind, sizeof wind, "wind %.1f mph, direction 270", knots * 1.15078);
  EXPECT_NE(decoded.find(wind), std::string::npos) << report << "\n" << decoded;
  EXPECT_NE(decoded.find("gust " + NumText(Val(Mid(own, 46, 3)))), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("temperature 72"), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("rain 0.00 in last hour, rain 0.00 in last 24 hours"), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("humidity 45"), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("barometer " + GetParam().baro), std::string::npos) << decoded;
}

INSTANTIATE_TEST_SUITE_P(Stations, WxPeerTest,
                         ::testing::Values(StationCase{"ultimeter", 1, "29.92"}, StationCase{"davis", -4, "29.91"}),
                         [](const auto& info) { return info.param.kind; });

}  // namespace
}  // namespace tavro
