// gpsfake (gpsd's test harness) replays the log of a short drive made by
// tools/make_drive_nmea.py; the station's own position and course follow
// it, through gpsd:// and reading gpsfake's pty as a serial GPS. Loopback
// only; each test ends within a bounded time.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "core/text.h"
#include "peer_process.h"
#include "platform/posix/real_clock.h"
#include "platform/serial.h"
#include "station/main_loop.h"
#include "support/fake_platform.h"
#include "support/loopback.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

class GpsPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::OnPath("gpsfake") || !test::OnPath("gpsd")) GTEST_SKIP() << "gpsd and gpsfake are not installed";
    dir_ = fs::temp_directory_path() / ("tavro_gps_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    log_ = (dir_ / "drive.nmea").string();
    test::PeerProcess make({test::Python(), std::string(TAVRO_SOURCE_DIR) + "/tools/make_drive_nmea.py", log_,
                            "--fixes", "40", "--interval", "10"},
                           (dir_ / "make.out").string());
    ASSERT_TRUE(make.Wait(10000));
    drive_ = test::ReadWholeFile(log_);
    ASSERT_NE(drive_.find("$GPRMC"), std::string::npos);
  }
  void TearDown() override {
    gpsfake_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  void StartGpsfake(int port) {
    gpsfake_ = std::make_unique<test::PeerProcess>(
        std::vector<std::string>{"gpsfake", "-q", "-1", "-c", "0.1", "-P", std::to_string(port), log_},
        (dir_ / "gpsfake.out").string());
    ASSERT_GT(gpsfake_->pid(), 0);
  }

  // A station on the fake platform, but with the machine's clock and a
  // host that waits for real; the GPS on COM2.
  void ConnectGps(SerialChannel& gps) {
    ts.fake.platform.clock = &clock_;
    ts.fake.platform.host = &host_;
    ts.fake.platform.com[2] = &gps;
    st.table.StationLine[0] = Fit("N0CALL-9  @231200z3800.00N/07600.00W>", 80);
    st.settings.GpsOnDevicePort = -1;
    st.settings.DevicePortName = "COM2:";
    st.settings.DeviceRefreshRate = 1;
    st.core.Now = clock_.Now();
    st.core.NextTickTime = st.core.Now;
    gps.Open({4800});
  }

  // Runs the loop until the own position took `want` different values or
  // the time is up; the positions in the order seen.
  std::vector<std::string> FollowOwnPosition(size_t want, double seconds) {
    std::vector<std::string> seen;
    const double end = clock_.Monotonic() + seconds;
    while (clock_.Monotonic() < end && seen.size() < want) {
      MainLoopPass(st);
      host_.Idle(0.02);
      const std::string position = Mid(st.table.StationLine[0], 19, 18);
      if (Mid(position, 1, 4) != "3800" && (seen.empty() || seen.back() != position)) seen.push_back(position);
    }
    return seen;
  }

  // Every position is one of the drive's, further along than the one before.
  void ExpectFollowsTheDrive(const std::vector<std::string>& seen) {
    ASSERT_GE(seen.size(), 3u) << test::ReadWholeFile(dir_ / "gpsfake.out");
    std::set<std::string> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct.size(), seen.size());
    size_t at = 0;
    for (const std::string& p : seen) {
      const std::string lat = Mid(p, 1, 7), lon = Mid(p, 10, 8);
      EXPECT_EQ(UCase(Mid(p, 8, 3)), "N/0");  // the own symbol table stays between them
      const size_t found = drive_.find("," + lat, at);
      ASSERT_NE(found, std::string::npos) << p << " is not further along the drive";
      EXPECT_EQ(drive_.substr(found + 13, 8), lon) << p;  // ",ddmm.mmmm,N," then the longitude
      at = found + 1;
    }
    const std::string& own = st.table.StationLine[0];
    EXPECT_EQ(Mid(own, 38, 7), "045/030");  // course and speed of the drive
    EXPECT_EQ(Mid(own, 45, 6), "/APRS*");
  }

  test::TestStation ts;
  Station& st = ts.st;
  RealClock clock_;
  test::RealHost host_;
  fs::path dir_;
  std::string log_;
  std::string drive_;
  std::unique_ptr<test::PeerProcess> gpsfake_;
};

TEST_F(GpsPeerTest, OwnPositionFollowsTheDriveThroughGpsd) {
  int port = 0;
  {
    test::LoopbackListener probe;  // a free port for the daemon
    port = probe.port();
  }
  StartGpsfake(port);
  std::unique_ptr<SerialChannel> gps = MakeSerialChannel("gpsd://127.0.0.1:" + std::to_string(port), clock_);
  // gpsd comes up a moment after gpsfake starts.
  test::Eventually([&] {
    try {
      gps->Open({});
    } catch (const PlatformError&) {
    }
    return gps->IsOpen() && gps->GetModemStatus().dsr;
  }, 5000);
  ConnectGps(*gps);
  ExpectFollowsTheDrive(FollowOwnPosition(4, 12));
  EXPECT_NE(gps->Describe().find("gpsd://127.0.0.1:"), std::string::npos);
}

// gpsfake's pty: no gpsd client connects, so the daemon leaves the device
// alone and the station reads it as a GPS on a serial line. gpsfake opens
// a pty at start only to see that it can; the fake GPS's comes after the
// log file is open.
std::string GpsfakePty(pid_t pid, const std::string& log) {
  std::map<int, std::string> fds;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
    fds[std::atoi(e.path().filename().c_str())] = fs::read_symlink(e.path(), ec).string();
  bool log_open = false;
  for (const auto& [fd, target] : fds) {
    if (target == fs::weakly_canonical(log, ec).string()) log_open = true;
    if (log_open && target.rfind("/dev/pts/", 0) == 0) return target;
  }
  return {};
}

TEST_F(GpsPeerTest, OwnPositionFollowsTheDriveOnGpsfakesPty) {
  int port = 0;
  {
    test::LoopbackListener probe;
    port = probe.port();
  }
  StartGpsfake(port);
  std::string pty;
  ASSERT_TRUE(test::Eventually([&] { return !(pty = GpsfakePty(gpsfake_->pid(), log_)).empty(); }, 5000));
  std::unique_ptr<SerialChannel> gps = MakeSerialChannel(pty + "?baud=4800", clock_);
  ConnectGps(*gps);
  ExpectFollowsTheDrive(FollowOwnPosition(4, 12));
}

}  // namespace
}  // namespace tavro
