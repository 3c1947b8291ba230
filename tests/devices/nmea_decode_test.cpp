/*
 * Feeds GPS sentences to the decoder and checks the fixed-column row text that comes out. An RMC
 * is complete in itself: DecodeNmea returns true with the new row in WorkLine, and storing it is
 * left to the caller. A GGA or GLL lacks course and speed, so the call returns false and the row
 * is parked in DeferredLine, until a VTG completes it or the main loop commits it alone.
 * DeferredSlot, DeferredSince and FixWaitingForVtg track that hold, and several tests clear them
 * between sentences. Later tests cover packets, the log and timed port reads.
 */
#include "devices/nmea_decode.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/gps_reader.h"
#include "devices/nmea_log.h"
#include "map/map_state.h"
#include "rx/packet_input.h"
#include "rx/rx_state.h"
#include "station/main_loop.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

// "$" + body + "*" + its checksum.
std::string Sentence(const std::string& body) { return "$" + body + "*" + NmeaChecksum(body); }

const std::string kRmc = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
const std::string kGga = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
const std::string kVtg = "GPVTG,054.7,T,,M,005.5,N,010.2,K";
// The expected images keep this row's call and its closing "-", the symbol in column 37; the fix
// replaces what lies between and after.
const std::string kOwn = "N0CALL    @231200z3858.80N/07629.00W-";

class NmeaTest : public ::testing::Test {
 protected:
  NmeaTest() {
    st.core.UtcStamp = "231200z";
    st.core.Now = ts.fake.clock.Now();
    st.table.StationLine[0] = Fit(kOwn, 80);
  }
  // Decodes a line as the station's own: slot 0 is selected afresh, because an earlier decode or
  // lookup may have moved CurrentSlot, and the nine-column call of row 0 is passed as the sender.
  // The result is true only when WorkLine holds a row ready to commit.
  bool Own(const std::string& line) {
    st.core.CurrentSlot = 0;
    return DecodeNmea(st, line, 0, Left(st.table.StationLine[0], 9));
  }
  test::TestStation ts;
  Station& st = ts.st;
};

TEST(NmeaChecksum, CoversEveryCharacterBetweenDollarAndStarInUpperCaseHex) {
  EXPECT_EQ(NmeaChecksum(kGga), "47");
  EXPECT_EQ(NmeaChecksum(kRmc), "6A");
  EXPECT_EQ(NmeaChecksum("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"), "48");
  EXPECT_EQ(NmeaChecksum("A"), "41");
  // A small sum keeps its leading zero, so the result has two digits here too.
  EXPECT_EQ(NmeaChecksum("\x0a"), "0A");
  EXPECT_TRUE(NmeaChecksumMatches("$" + kRmc + "*6a", 0));
  EXPECT_TRUE(NmeaChecksumMatches("$" + kRmc, 0));  // no checksum: taken as it is
  EXPECT_FALSE(NmeaChecksumMatches("$" + kRmc + "*6B", 0));
  EXPECT_FALSE(NmeaChecksumMatches("$" + kRmc + "*6", 0)) << "a sum cut short";
  EXPECT_FALSE(NmeaChecksumMatches("$" + kRmc + "*6 ", 0));
  // The second argument is the zero-based index of the "$", here 4 after "X>Y:", unlike the
  // one-based columns that Mid takes.
  EXPECT_TRUE(NmeaChecksumMatches("X>Y:$" + kRmc + "*6A", 4));
}

TEST_F(NmeaTest, CompleteSentencesGiveTheImageAtOnce) {
  struct Case {
    std::string line;
    bool commit;
    std::string image;  // WorkLine, right-trimmed, when committed
  };
  const std::string head = "N0CALL    @231235z4807.03N/01131.00E-";
  // Numbers are cut, not rounded: 4807.038 becomes 4807.03 and a course of 359.9 becomes 359. The
  // stamp keeps day 23 and takes 1235 from the sentence time 123519. Empty course and speed are
  // written as NUL, so they can't be mistaken for zero, and status V changes only the closing text
  // to "old RMC".
  const Case cases[] = {
      {Sentence(kRmc), true, head + "084/022/APRS*/good RMC"},
      {"$" + kRmc, true, head + "084/022/APRS*/good RMC"},
      {Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), true,
       head + "084/022/APRS*/old RMC"},
      {Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,003.1,W"), true, head + "NUL/NUL/APRS*/good RMC"},
      {Sentence("GPRMC,123519,A,4807.038,S,01131.000,W,000.0,359.9,230394,,"), true,
       "N0CALL    @231235z4807.03S/01131.00W-359/000/APRS*/good RMC"},
      {"$" + kRmc + "*6B", false, ""},                                     // bad checksum
      {Sentence("GPRMC,123519,A,,N,01131.000,E,022.4,084.4,230394,,"), false, ""},  // empty latitude
      {Sentence("GPRMC,123519,A,4807.038,N,01131.000"), false, ""},        // cut before the hemisphere
      {"$GPRMC,123519,A,4807.0", false, ""},                               // cut line
      {Sentence("GPRMC,123519,A,48x7.038,N,01131.000,E,022.4,084.4,,,"), false, ""},  // noise in a number
      {Sentence("GPRMC,123519,A,4807.038,Q,01131.000,E,022.4,084.4,,,"), false, ""},  // no hemisphere
      {Sentence("GPZDA,123519,23,12,2026,,"), false, ""},                  // not a fix
      {"$", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // A marker text, so that an image left by the previous case can't satisfy the comparison
    // below.
    st.core.WorkLine = "unchanged";
    EXPECT_EQ(Own(c.line), c.commit) << c.line;
    if (c.commit) {
      EXPECT_EQ(RTrim(st.core.WorkLine), c.image) << c.line;
      EXPECT_EQ(st.core.CurrentSlot, 0);
    }
    // An RMC must leave the hold empty and, as the next check shows, the stored row untouched:
    // decoding alone commits nothing.
    EXPECT_EQ(st.core.DeferredSlot, -1) << c.line;
    EXPECT_EQ(RTrim(st.table.StationLine[0]), kOwn) << c.line;
  }
  EXPECT_EQ(st.table.StationCount, 0);
}

TEST_F(NmeaTest, GgaAndGllFixesAreHeldWithTheirFixText) {
  struct Case {
    std::string line;
    std::string held;  // DeferredLine right-trimmed; empty: nothing held
  };
  const std::string head = "N0CALL    @231235z4807.03N/01131.00E-GGA/NUL/APRS*";
  // Altitude is written in whole feet: 545.4 M is about 1789.4, giving 001789, while 12.5 f is
  // already in feet and is cut to 000012. A GGA without a time gets asterisks in the stamp, and a
  // GLL keeps 231200z although it carries 225444. With no position there is nothing to hold.
  const Case cases[] = {
      {Sentence(kGga), head + "/good GGA/A=001789"},
      {Sentence("GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"), head + "/Last gps fix/A=001789"},
      {Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,12.5,f,,,,"), head + "/good GGA/A=000012"},
      {Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08"), head + "/PACCOMM  3.1"},
      {Sentence("GPGGA,,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
       "N0CALL    @******/4807.03N/01131.00E-GGA/NUL/APRS*/good GGA/A=001789"},
      {Sentence("GPGLL,4916.45,N,12311.12,W,225444,A"), "N0CALL    @231200z4916.45N/12311.12W-GLL/NUL/APRS*/Last GLL"},
      {Sentence("LCGLL,4916.45,N,12311.12,W,225444,A"),
       "N0CALL    @231200z4916.45N/12311.12W-GLL/NUL/APRS*/Last LOR fix"},
      {Sentence("GPGGA,123519,,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), ""},
      {Sentence("GPGLL,4916.45,N,,W,225444,A"), ""},
  };
  for (const Case& c : cases) {
    // A fix still waiting would make the decoder ignore the next GGA, so the whole hold is emptied
    // before each case. -1 means no slot, since 0 is the own row.
    st.core.DeferredSlot = -1;
    st.core.DeferredSince = 0;
    st.core.DeferredLine.clear();
    st.core.FixWaitingForVtg = 0;
    EXPECT_FALSE(Own(c.line)) << c.line;
    EXPECT_EQ(RTrim(st.core.DeferredLine), c.held) << c.line;
    EXPECT_EQ(st.core.DeferredSlot, c.held.empty() ? -1 : 0) << c.line;
    EXPECT_EQ(st.core.FixWaitingForVtg != 0, !c.held.empty()) << c.line;
  }
}

TEST_F(NmeaTest, VtgWithinTwoPointTwoSecondsCompletesTheHeldFix) {
  EXPECT_FALSE(Own(Sentence(kGga)));
  const double held = st.core.DeferredSince;
  // DeferredSince is compared with the clock and not with Now, because decoding the GGA itself
  // moves the clock on.
  EXPECT_EQ(held, ts.fake.clock.Now());  // after the 0.2 s pause
  // A second GGA while the fix waits is ignored.
  EXPECT_FALSE(Own(Sentence("GPGGA,123520,4000.000,N,07000.000,W,1,08,0.9,5,M,,,,")));
  EXPECT_EQ(Mid(st.core.DeferredLine, 19, 7), "4807.03");
  ts.fake.clock.Advance(2.1);
  // Now doesn't follow the fake clock by itself; without this line the decoder would see an age
  // from before the advance.
  st.core.Now = ts.fake.clock.Now();
  EXPECT_TRUE(Own(Sentence(kVtg)));
  // The VTG fills only course and speed, 054.7 and 005.5 cut to 054/005 in place of GGA/NUL;
  // position and altitude stay those of the held GGA.
  EXPECT_EQ(RTrim(st.core.WorkLine), "N0CALL    @231235z4807.03N/01131.00E-054/005/APRS*/good GGA/A=001789");
  EXPECT_EQ(st.core.CurrentSlot, 0);
  EXPECT_EQ(st.core.DeferredSlot, -1);
  EXPECT_EQ(st.core.DeferredSince, 0);
  EXPECT_EQ(st.core.FixWaitingForVtg, 0);
  EXPECT_NE(st.devices.gps.FixComplete, 0);
  EXPECT_DOUBLE_EQ(st.map.OwnHeading, 54);  // moving faster than 2 knots
}

TEST_F(NmeaTest, LateVtgIsIgnoredAndTheMainLoopCommitsTheFixAlone) {
  st.settings.TncPresent = 0;
  st.core.NextTickTime = st.core.Now;
  EXPECT_FALSE(Own(Sentence(kGga)));
  // 2.25 s lies between two limits: too late for the VTG, which must come within 2.2 s, but too
  // early for the main loop, which commits only after the further 0.1 s below.
  ts.fake.clock.Advance(2.25);
  st.core.Now = ts.fake.clock.Now();
  EXPECT_FALSE(Own(Sentence(kVtg)));
  EXPECT_EQ(st.core.DeferredSlot, 0);
  MainLoopPass(st);  // 2.25 s: still held
  EXPECT_EQ(st.core.DeferredSlot, 0);
  ts.fake.clock.Advance(0.1);
  MainLoopPass(st);
  EXPECT_EQ(st.core.DeferredSlot, -1);
  // Committed without a VTG, the row keeps GGA/NUL where course and speed would stand.
  EXPECT_EQ(Mid(st.table.StationLine[0], 19, 26), "4807.03N/01131.00E-GGA/NUL");
  EXPECT_EQ(st.core.FixWaitingForVtg, 0);
}

TEST_F(NmeaTest, SentenceModeRmcIgnoresOwnGgaButNotAnotherStationsGga) {
  // Mode -7 turns away the station's own GGA and mode 7 its own RMC. The first filter doesn't
  // reach a GGA received in another station's packet, which is held under a slot of 1 or more.
  st.settings.GpsSentenceMode = -7;
  EXPECT_FALSE(Own(Sentence(kGga)));
  EXPECT_EQ(st.core.DeferredSlot, -1);
  ReceiveTncLine(st, "K1ABC>GPS,WIDE1-1:" + Sentence(kGga));
  ASSERT_GE(st.core.DeferredSlot, 1);
  EXPECT_EQ(Left(st.core.DeferredLine, 9), "K1ABC    ");
  st.settings.GpsSentenceMode = 7;
  EXPECT_FALSE(Own(Sentence(kRmc)));
  EXPECT_EQ(RTrim(st.table.StationLine[0]), kOwn);
}

TEST_F(NmeaTest, NmeaInAPacketIsAPositionOfTheSenderWithItsSymbol) {
  ReceiveTncLine(st, "K1ABC-9>GPS,WIDE1-1:" + Sentence(kRmc));
  FindStation(st, "K1ABC-9  ");
  ASSERT_GT(st.core.CurrentSlot, 0);
  // A packet's fix is stored in the sender's row at once. It differs from an own fix in the "/" in
  // column 11, the NMEA* tag in place of APRS*, and the ">" symbol, which comes from the -9 in the
  // call.
  EXPECT_EQ(RTrim(st.table.StationLine[static_cast<size_t>(st.core.CurrentSlot)]).substr(9),
            " /231235z4807.03N/01131.00E>084/022/NMEA*/good RMC");
  EXPECT_EQ(st.rx.DecodeMark, "RMC:");
}

TEST_F(NmeaTest, SymbolFromSsidOrDestination) {
  struct Case {
    std::string call, dest, symbol;
  };
  // Each answer is the symbol table followed by the symbol code. In GPSC35 the number plus 32 is
  // the character code: 67, or "C". In GPSA0X the trailing X takes the place of the table. An SSID
  // above 15 or a destination that can't be read falls back to "//".
  const Case cases[] = {
      {"K1ABC-9  ", "GPS", "/>"}, {"K1ABC    ", "GPS", "//"},  {"K1ABC-1  ", "APRS", "/a"},
      {"K1ABC-15 ", "", "/v"},    {"K1ABC-16 ", "", "//"},     {"K1ABC    ", "GPSC35", "/C"},
      {"K1ABC    ", "GPSH0", "/8"}, {"K1ABC    ", "SPCO0", "//"}, {"K1ABC    ", "GPSE0", "\\0"},
      {"K1ABC    ", "GPSA0X", "X0"}, {"K1ABC    ", "SYMN12", "//"}, {"K1ABC    ", "GPS,0", "//"},
  };
  for (const Case& c : cases) EXPECT_EQ(GpsSymbol(st, c.call, 5, c.dest), c.symbol) << c.call << " " << c.dest;
  // Slot 0 takes its symbol from the own row, so the -9 that gives ">" for slot 5 has no effect
  // here.
  EXPECT_EQ(GpsSymbol(st, "N0CALL-9 ", 0, "GPS"), "/-");  // the own symbol always
}

TEST_F(NmeaTest, HeadingAndAltitudeSentencesWriteTheOwnRow) {
  // Heading and altitude sentences return false yet write straight into row 0, so there is no
  // image to commit. 100 M becomes 328 feet, and an empty heading leaves the old 238 in place.
  EXPECT_FALSE(Own(Sentence("HCHDM,238,M")));
  EXPECT_EQ(Mid(st.table.StationLine[0], 38, 3), "238");
  EXPECT_DOUBLE_EQ(st.map.OwnHeading, 238);
  EXPECT_FALSE(Own(Sentence("PGRMZ,246,f,3")));
  EXPECT_EQ(Mid(st.table.StationLine[0], 63, 10), "/A=000246 ");
  EXPECT_FALSE(Own(Sentence("PGRMZ,100,M,3")));
  EXPECT_EQ(Mid(st.table.StationLine[0], 63, 10), "/A=000328 ");
  EXPECT_FALSE(Own(Sentence("HCHDM,,M")));
  EXPECT_EQ(Mid(st.table.StationLine[0], 38, 3), "238");
}

TEST_F(NmeaTest, WaypointsOnlyWhenAcceptedAndNeverForTheOwnRow) {
  const std::string wpl = Sentence("GPWPL,4917.16,N,12310.64,W,WAYPT1");
  ReceiveTncLine(st, "K1ABC>APRS:" + wpl);
  FindStation(st, "WAYPT1   ");
  // FindStation reports a missing station by a negative CurrentSlot. With WaypointInput off, the
  // packet creates no row for the waypoint; once it is on, the row is named after the waypoint and
  // not after the sender.
  EXPECT_LT(st.core.CurrentSlot, 0);
  st.devices.gps.WaypointInput = -1;
  ReceiveTncLine(st, "K2ABC>APRS:" + wpl);
  FindStation(st, "WAYPT1   ");
  ASSERT_GT(st.core.CurrentSlot, 0);
  EXPECT_EQ(Mid(st.table.StationLine[static_cast<size_t>(st.core.CurrentSlot)], 19, 18), "4917.16N/12310.64W");
  EXPECT_NE(Instr(st.table.StationLine[static_cast<size_t>(st.core.CurrentSlot)], "/good WPL"), 0);
}

TEST_F(NmeaTest, QrtReplacesTheOwnSpeed) {
  st.tx.Qrt = -1;
  EXPECT_TRUE(Own(Sentence(kRmc)));
  // Only the speed field gives way to QRT; the course from the sentence is kept.
  EXPECT_EQ(Mid(st.core.WorkLine, 38, 7), "084/QRT");
}

TEST_F(NmeaTest, AFixIsAnnouncedOnTheMapAndTheOwnSpeedLast) {
  st.core.DisplayMode = " MP";
  struct Case {
    std::string line;
    bool own;
    std::string notice;  // first row of the notice area, right-trimmed
  };
  const Case cases[] = {
      {Sentence(kGga), true, "Got good GGA fix..."},
      {Sentence(kRmc), false, "Got good RMC fix..."},
      {Sentence(kRmc), true, "25 MPH 084\xF8"},
  };
  for (const Case& c : cases) {
    st.core.FixWaitingForVtg = 0;
    if (c.own) {
      Own(c.line);
    } else {
      DecodeNmea(st, c.line, 0, "W1AW-9   ");
    }
    EXPECT_EQ(RTrim(ts.fake.screen.TextAt(1, 12, 43)), c.notice) << c.line;
  }
}

TEST_F(NmeaTest, TimeSyncSetsMinutesAndSecondsOnce) {
  ts.fake.clock.SetLocal(2026, 12, 23, 7 * 3600 + 5 * 60);
  st.devices.gps.TimeSyncRequest = -1;
  EXPECT_TRUE(Own(Sentence(kRmc)));
  // The clock stood at 07:05:00 and the sentence says 12:35:19. The hour stays local, as GPS time
  // is UTC; only minutes and seconds are taken over.
  EXPECT_EQ(ts.fake.clock.Time(), "07:35:19");
  EXPECT_EQ(st.devices.gps.TimeSyncRequest, 0);
  ts.fake.clock.SetLocal(2026, 12, 23, 7 * 3600);
  EXPECT_TRUE(Own(Sentence(kRmc)));
  // The request was cleared by the first sync, so this RMC leaves the clock alone.
  EXPECT_EQ(ts.fake.clock.Time(), "07:00:00");
}

TEST_F(NmeaTest, LogHoldsTheCallAndEachFixSentenceGgaTwice) {
  ts.fake.clock.SetLocal(2026, 12, 23, 12 * 3600);
  st.devices.gps.NmeaLog = -1;
  st.devices.gps.NmeaLogName = "LOGS\\NMEA1223.LOG";
  ts.fake.files.MakeDir("LOGS");
  Own(Sentence(kGga));
  // Ends the GGA's hold, so that the RMC is decoded with no fix pending.
  st.core.DeferredSlot = -1;
  st.core.FixWaitingForVtg = 0;
  Own(Sentence(kRmc));
  const std::string log = ts.fake.files.Read("LOGS\\NMEA1223.LOG");
  const std::string gga = "N0CALL   " + Sentence(kGga) + "\r\n";
  EXPECT_EQ(log, gga + gga + "N0CALL   " + Sentence(kRmc) + "\r\n");
}

TEST_F(NmeaTest, LogIsNamedByTheLocalHourMinuteAndDay) {
  struct Case {
    int day;
    double seconds;
    double zone;
    std::string name;
  };
  // Hour and minute form the name and the day is the extension; seconds are dropped. At 02:00 on
  // the 23rd with a zone of -5 it is 21:00 on the 22nd, hence 2100.22.
  const Case cases[] = {
      {25, 17 * 3600 + 56 * 60, 0, "LOGS\\NMEA1756.25"},
      {3, 7 * 60 + 59, 0, "LOGS\\NMEA0007.03"},
      {23, 2 * 3600, -5, "LOGS\\NMEA2100.22"},  // local time: the day before the UTC date
  };
  for (const Case& c : cases) {
    ts.fake.clock.SetLocal(2026, 12, c.day, c.seconds);
    st.settings.TimeZone = c.zone;
    // ToggleNmeaLog flips the state, so logging has to be off for each call to start a log with a
    // new name.
    st.devices.gps.NmeaLog = 0;
    ToggleNmeaLog(st);
    EXPECT_EQ(st.devices.gps.NmeaLogName, c.name);
    EXPECT_NE(st.devices.gps.NmeaLog, 0);
  }
}

TEST_F(NmeaTest, ReadOfTheDevicePortStopsAtTheFirstCompleteFix) {
  st.settings.DevicePortName = "COM2:";
  ts.fake.com[2].Open({});
  // The stray control byte before the first "$" must not spoil the GGA. The fix is complete at the
  // VTG, and unlike DecodeNmea, ReadGpsFix also stores it in row 0.
  ts.fake.com[2].Feed("\x02" + Sentence(kGga) + "\r\n" + Sentence(kVtg) + "\r\n" + Sentence(kRmc) + "\r\n");
  const double start = ts.fake.clock.Monotonic();
  ReadGpsFix(st);
  EXPECT_LT(ts.fake.clock.Monotonic() - start, 1);
  EXPECT_EQ(Mid(st.table.StationLine[0], 19, 26), "4807.03N/01131.00E-054/005");
  EXPECT_GT(ts.fake.com[2].BytesWaiting(), 0);  // the RMC stays for the next read
}

TEST_F(NmeaTest, ReadWithoutAFixEndsAfterThreeSeconds) {
  st.settings.DevicePortName = "COM2:";
  ts.fake.com[2].Open({});
  // Neither the long run of noise nor the cut RMC yields a fix, so only the time limit ends the
  // read. The three seconds pass on the fake clock.
  ts.fake.com[2].Feed(std::string(300, 'x') + "\r\n$GPRMC,cut\r\n");
  const double start = ts.fake.clock.Monotonic();
  ReadGpsFix(st);
  EXPECT_NEAR(ts.fake.clock.Monotonic() - start, 3, 0.1);
  EXPECT_EQ(RTrim(st.table.StationLine[0]), kOwn);
}

}  // namespace
}  // namespace tavro
