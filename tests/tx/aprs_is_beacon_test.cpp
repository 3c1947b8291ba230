// A station whose TNC port is an APRS-IS login runs its schedule: with a
// valid passcode its reports reach the server, without one nothing but the
// login is ever written.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/text.h"
#include "platform/links/aprs_is_link.h"
#include "station/main_loop.h"
#include "support/fake_platform.h"
#include "support/loopback.h"
#include "tavro_version.h"
#include "tx/port_setup.h"

namespace tavro {
namespace {

// Runs a minute of housekeeping ticks on a station logged in with passcode;
// what the server received after the login line.
std::string ServerHears(const std::optional<std::string>& passcode, std::string* login) {
  test::LoopbackListener server;
  test::FakeClock link_clock;
  AprsIsLink link(link_clock, HostPort{"127.0.0.1", server.port()}, "m/50", passcode);
  test::TestStation t;
  t.fake.platform.com[1] = &link;
  Station& st = t.st;
  st.table.StationLine[0] = Fit("N0CALL-7  @000000z3858.80N/07629.00W-PHG5230/on APRS-IS", 80);
  st.table.StatusLines[0] = Fit("N0CALL-7  000000 >000000zstatus via APRS-IS", 80);
  st.settings.TncPresent = st.settings.TransmitEnabled = -1;
  st.settings.TncPortName = "COM1:";
  t.fake.files.MakeDir("SYSTEM");
  t.fake.files.Write("SYSTEM\\INITTAPR.TNC", "* none\r\n");
  OpenPorts(st);
  const int peer = server.Accept();
  EXPECT_GE(peer, 0);
  *login = test::ReceiveFrom(peer, 1000, 2000, "\r\n");
  for (int i = 0; i < 12; ++i) {
    t.fake.clock.Advance(5);
    HousekeepingTick(st);
    link.BytesWaiting();
  }
  const std::string heard = test::ReceiveFrom(peer, 4096, 300);
  close(peer);
  return heard;
}

TEST(AprsIsBeacon, ReportsReachTheServerOnlyWithAValidPasscode) {
  std::string login;
  const std::string sent = ServerHears(std::string("12345"), &login);
  EXPECT_EQ(login, "user N0CALL-7 pass 12345 vers TAVRO " + std::string(kVersion) + " filter m/50\r\n");
  EXPECT_NE(sent.find("N0CALL-7>APZ" + std::string(kVersionCode)), std::string::npos) << sent;
  EXPECT_NE(sent.find(":=3858.80"), std::string::npos) << sent;
  EXPECT_NE(sent.find("status via APRS-IS"), std::string::npos) << sent;
  for (const char* pass : {"-1", "abc", "99999"}) {
    EXPECT_EQ(ServerHears(std::string(pass), &login), "") << pass;
    EXPECT_EQ(login, "user N0CALL-7 pass -1 vers TAVRO " + std::string(kVersion) + " filter m/50\r\n");
  }
}

}  // namespace
}  // namespace tavro
