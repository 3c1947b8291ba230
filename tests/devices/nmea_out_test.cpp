/*
 * Checks the sentences made from a station row for other equipment, and the timer that shares one
 * serial port between TNC and GPS. NmeaOut writes a waypoint to the TNC port when its last
 * argument is true, or a GGA and VTG pair to the device port when it is false and NmeaOutMode is
 * set. HspTimer compares Now with HspSwitchTime to decide when the port changes sides, so those
 * tests set the times by hand.
 */
#include "devices/nmea_out.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/hsp_switch.h"
#include "devices/nmea_decode.h"
#include "rx/rx_state.h"
#include "support/fake_platform.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

class NmeaOutTest : public ::testing::Test {
 protected:
  NmeaOutTest() {
    st.settings.TncPortName = "COM1:";
    st.settings.DevicePortName = "COM2:";
    // The stamp and the local clock differ in the hour on purpose: the expected GGA time 123456
    // needs hour 12 from the stamp and second 56 from the clock.
    st.core.UtcStamp = "231234z";
    ts.fake.clock.SetLocal(2026, 12, 23, 7 * 3600 + 34 * 60 + 56);
  }
  test::TestStation ts;
  Station& st = ts.st;
  const std::string row = Fit("K1ABC-9   @231200z3858.80N/07629.00W>090/045/A=001234 mobile", 80);
};

TEST_F(NmeaOutTest, WaypointGoesToTheTncPortWithItsChecksum) {
  ts.fake.com[1].Open({});
  NmeaOut(st, row, true);
  // The waypoint name is the last six characters of the call, so K1ABC-9 becomes 1ABC-9.
  const std::string body = "GPWPL,3858.80,N,07629.00,W,1ABC-9";
  EXPECT_EQ(ts.fake.com[1].written, "$" + body + "*" + NmeaChecksum(body) + "\r\n");
}

TEST_F(NmeaOutTest, TrackedStationGoesOutAsGgaAndVtgWhenOutGgaIsSet) {
  ts.fake.com[2].Open({});
  NmeaOut(st, row, false);
  EXPECT_EQ(ts.fake.com[2].written, "");
  st.tx.NmeaOutMode = -1;
  NmeaOut(st, row, false);
  const std::string gga = "GPGGA,123456,3858.80,N,07629.00,W,4,,,001234,F,,,,";
  const std::string vtg = "GPVTG,090,T,,M,045,N,,K";
  EXPECT_EQ(ts.fake.com[2].written,
            "$" + gga + "*" + NmeaChecksum(gga) + "\r\n$" + vtg + "*" + NmeaChecksum(vtg) + "\r\n");
}

TEST_F(NmeaOutTest, UnknownPositionsAreNotSent) {
  ts.fake.com[1].Open({});
  NmeaOut(st, Fit("K1ABC     @231200z0000.00N/00000.00W>", 80), true);
  NmeaOut(st, Fit("K1ABC     @231200z3858.80N/07629.00W>in the vicinity", 80), true);
  EXPECT_EQ(ts.fake.com[1].written, "");
  // A known position does get written, which shows that the silence above came from the rows and
  // not from the port.
  NmeaOut(st, row, true);
  // A null channel must be tolerated.
  SendNmea("GPWPL", nullptr);
  EXPECT_NE(ts.fake.com[1].written, "");
}

TEST_F(NmeaOutTest, SharedPortGoesToTheGpsAfterThePollPeriodAndBackAfterTwoSeconds) {
  ts.fake.com[1].Open({});
  st.settings.HspMode = -1;
  st.settings.DeviceRefreshRate = 30;
  st.rx.TncDtrOn = -1;
  st.core.Now = 100;
  st.devices.gps.HspSwitchTime = 80;
  HspTimer(st);
  EXPECT_EQ(st.rx.TncDtrOn, -1);
  // 31 s after the switch time of 80, past the 30 s period, so only the VIEW page holds the switch
  // back.
  st.core.Now = 111;
  st.core.DisplayMode = "VIEW";
  HspTimer(st);
  EXPECT_EQ(st.rx.TncDtrOn, -1);  // not while the VIEW page shows: the wait starts again
  EXPECT_EQ(st.devices.gps.HspSwitchTime, 111);
  st.core.DisplayMode = " MP";
  // Again 31 s, now counted from the restart at 111. The GPS side then lasts two seconds: 143.5 is
  // too early, 144.5 is past it.
  st.core.Now = 142;
  HspTimer(st);
  EXPECT_EQ(st.rx.TncDtrOn, 0);
  EXPECT_FALSE(ts.fake.com[1].dtr);
  st.core.Now = 143.5;
  HspTimer(st);
  EXPECT_EQ(st.rx.TncDtrOn, 0);
  ts.fake.com[1].Feed("garbage");
  st.core.Now = 144.5;
  HspTimer(st);
  EXPECT_EQ(st.rx.TncDtrOn, -1);
  EXPECT_TRUE(ts.fake.com[1].dtr);
  EXPECT_TRUE(ts.fake.com[1].rts);
  EXPECT_EQ(ts.fake.com[1].BytesWaiting(), 0);  // the GPS's leftovers are dropped
}

TEST_F(NmeaOutTest, EspSwitchesWithCtrlE) {
  ts.fake.com[1].Open({});
  st.settings.HspMode = -2;
  SwitchHsp(st, true);
  // This mode signals by a byte on the line, where mode -1 drops DTR, but TncDtrOn records the GPS
  // side in both.
  EXPECT_EQ(ts.fake.com[1].written, "\x05");
  EXPECT_EQ(st.rx.TncDtrOn, 0);
}

}  // namespace
}  // namespace tavro
