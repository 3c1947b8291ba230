/*
 * Checks the demo from its parts to the whole: the time stamps put into its traffic, the
 * configuration text as a station reads it, and the working directory that joins them to a replay
 * on COM1. The last test covers the ports file by itself, as text and through a file store.
 */
#include "app/demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/text.h"
#include "map/map_state.h"
#include "store/config.h"
#include "store/ports_file.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

TEST(Demo, TrafficStampsAreTheMomentEachLineIsPlayed) {
  // 2026-12-23 11:59:00 UTC.
  std::time_t start = 1798027140;
  // The second line plays 90 s after 11:59:00, at 12:00:30, so both its marks become 231200z. Text
  // next to a mark stays, a line without one is unchanged, and CR LF comes out as a bare LF.
  std::string out = RenderDemoTraffic("0\tA>APRS:;OBJ      *{DHMZ}x\r\n90\tB>APRS:>{DHMZ} {DHMZ}\n5\tC>APRS:!plain\n", start);
  EXPECT_EQ(out, "0\tA>APRS:;OBJ      *231159zx\n90\tB>APRS:>231200z 231200z\n5\tC>APRS:!plain\n");
}

TEST(Demo, ConfigurationIsAListeningStationAtAnnapolis) {
  test::TestStation t;
  ReadConfigText(t.st, DemoConfigText());
  EXPECT_EQ(Left(t.st.table.StationLine[0], 9), "Q3DEMO   ");
  EXPECT_EQ(t.st.settings.TncPresent, -1);
  EXPECT_EQ(t.st.settings.TransmitEnabled, 0);
  EXPECT_EQ(t.st.settings.TncPortName, "COM1:");
  EXPECT_DOUBLE_EQ(t.st.map.MapCenterLat, 38.98);
}

TEST(Demo, PreparesAWorkingDirectoryWithReplayOnCom1) {
  DemoSetup demo = PrepareDemo(TAVRO_SOURCE_DIR "/data", 1798027140);
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists(fs::path(demo.workdir) / "CFIG860.APZ"));
  EXPECT_TRUE(fs::exists(fs::path(demo.workdir) / "DEMO" / "TRAFFIC.RPL"));
  std::ifstream ports(fs::path(demo.workdir) / kPortsFileName);
  std::string text((std::istreambuf_iterator<char>(ports)), std::istreambuf_iterator<char>());
  // The ports file must lead to the same replay that PrepareDemo reports, or the station would
  // start with another port than the caller was told.
  EXPECT_EQ(ParsePortUris(text)[1], demo.com1_uri);
  EXPECT_EQ(Left(demo.com1_uri, 7), "replay:");
  fs::remove_all(demo.workdir);
}

TEST(PortsFile, RoundTripAndDamagedLines) {
  PortUris uris;
  uris[1] = "kiss-tcp://127.0.0.1:8001";
  uris[4] = "/dev/ttyUSB0";
  EXPECT_EQ(ParsePortUris(PortUrisText(uris)), uris);
  // Bad lines do not stop the reading: the space before the equals sign leaves port 2 empty, while
  // the line after it still sets port 3, its odd byte kept as it is.
  PortUris damaged = ParsePortUris("COM9=x\nCOM=y\ngarbage\nCOM2 = tcp://a:1\nCOM3=\xff\n");
  EXPECT_EQ(damaged[2], "");
  EXPECT_EQ(damaged[3], "\xff");
  test::MemoryFiles files;
  // Nothing has been saved yet, and a missing file reads as no ports at all.
  EXPECT_EQ(LoadPortUris(files), PortUris{});
  SavePortUris(files, uris);
  EXPECT_EQ(LoadPortUris(files), uris);
}

}  // namespace
}  // namespace tavro
