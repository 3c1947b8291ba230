/*
 * Drives the station's main loop on fake clock, ports, files and screen. Some tests run MainLoop
 * for a stretch of fake time, others call MainLoopPass, HousekeepingTick or HourlyTick once and
 * look at the state left behind. The periodic jobs compare a stored time with the current one, so
 * a test makes a job due by setting its stored time back or by advancing the clock. Tests that
 * call HousekeepingTick directly with such times set core.Now themselves where the job depends on
 * it.
 */
#include "station/main_loop.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "map/map_state.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

// Gives each test a fresh station with its own row 0 in place. The latitude's N stands in column
// 26, where the presence letter is checked.
class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ts.fake.screen.SetMode(9);
    ts.fake.screen.SetTextRows(43);
    ts.st.table.StationLine[0] = Fit("N0CALL    @231200z3858.80N/07629.00W-", 80);
    ts.st.map.MapLock = 0;  // redraws keep the empty resident slot: no map files here
  }
  // Runs the loop for seconds of fake time.
  void RunFor(double seconds) {
    const double end = ts.fake.clock.Monotonic() + seconds;
    // Stops the loop after 100000 further idle calls, so a loop that never lets fake time advance
    // ends in a failed check and not in a hang.
    const int limit = ts.fake.host.idle_calls + 100000;
    MainLoop(ts.st, [&] { return ts.fake.clock.Monotonic() >= end || ts.fake.host.idle_calls > limit; });
  }
  // Notes the time of each housekeeping tick: a tick sets the time of the
  // next one.
  void RecordTicks(std::vector<double>& ticks) {
    ts.fake.host.on_idle = [this, &ticks, last = ts.st.core.NextTickTime]() mutable {
      if (ts.st.core.NextTickTime == last) return;
      last = ts.st.core.NextTickTime;
      ticks.push_back(ts.fake.clock.Monotonic());
    };
  }
  test::TestStation ts;
};

TEST_F(MainLoopTest, TicksComeEveryFourAndAHalfToFiveAndAHalfSecondsWithoutSpinning) {
  std::vector<double> ticks;
  RecordTicks(ticks);
  RunFor(600);
  // At no more than 5.5 seconds apart, 600 seconds hold at least 109 ticks.
  ASSERT_GT(ticks.size(), 100u);
  double low = 99, high = 0;
  for (size_t i = 1; i < ticks.size(); ++i) {
    low = std::min(low, ticks[i] - ticks[i - 1]);
    high = std::max(high, ticks[i] - ticks[i - 1]);
  }
  EXPECT_GE(low, 4.5);
  EXPECT_LE(high, 5.5);
  EXPECT_GT(high - low, 0.3);  // the period varies
  // Each pass sleeps until something is due, at most a second at a time.
  EXPECT_LT(ts.fake.host.idle_calls, 1000);
  EXPECT_GE(ts.fake.host.idle_calls, 600);
}

TEST_F(MainLoopTest, HourlyTickShiftsTheCountersOnceAnHour) {
  StationTable& t = ts.st.table;
  // A counter row is 23 characters, one for each hour, holding the count plus 32, so a space means
  // zero.
  for (int i = 0; i <= t.StationCapacity + 2; ++i) t.StationCounters[static_cast<size_t>(i)] = Space(23);
  ts.fake.clock.SetLocal(2026, 12, 23, 12 * 3600 + 59 * 60 + 50);
  ts.st.settings.TimeZone = 0;  // local hours are the clock's (UTC) hours
  // Row 0 differs from the stations' rows: its first character holds the hour plus 32, here 12,
  // and the hour change puts 13 in front.
  t.StationCounters[0] = Chr(12 + 32) + Space(22);
  AddStation(ts.st, "K1ABC");
  // The Z marks the oldest place, so the shift can be seen to push it off the end.
  t.StationCounters[1] = Chr(32 + 7) + Repeat(21, ' ') + "Z";
  ts.st.core.PathLengthLimit = 30;
  ts.st.core.IdCount = 4;
  ts.st.core.NextTickTime = ts.fake.clock.Now();
  // The clock starts at 12:59:50 with a tick due at once, so this first run covers a tick at 12:59
  // that must leave the counters alone. The next run passes 13:00.
  RunFor(3);
  EXPECT_EQ(Asc(t.StationCounters[0]), 12 + 32);  // still the same hour
  RunFor(600);
  EXPECT_EQ(t.StationCounters[0], Chr(13 + 32) + Chr(12 + 32) + Space(21));
  EXPECT_EQ(t.StationCounters[1], " " + Chr(32 + 7) + Space(21));  // the 23rd hour dropped off
  EXPECT_EQ(t.StationCounters[1].size(), 23u);
  // One step up from 30 shows that the hourly work ran once, although many ticks fell within the
  // new hour.
  EXPECT_EQ(ts.st.core.PathLengthLimit, 31);
  EXPECT_EQ(ts.st.core.IdCount, 0);
  EXPECT_EQ(Left(ts.st.table.TrafficLines[1], 12), "TIME * TICK:");
  EXPECT_EQ(Mid(ts.st.table.TrafficLines[1], 13, 10), "12-23-2026");
}

TEST_F(MainLoopTest, PresenceLetterIsLowerCaseWithinSixHundredSecondsOfAKey) {
  struct Case {
    double since_key;
    char letter;
  };
  for (const Case& c : {Case{0, 'n'}, Case{599, 'n'}, Case{601, 'N'}, Case{5000, 'N'}}) {
    ts.st.core.Now = ts.fake.clock.Now();
    ts.st.core.LastKeyTime = ts.st.core.Now - c.since_key;
    HousekeepingTick(ts.st);
    EXPECT_EQ(CharAt(ts.st.table.StationLine[0], 26), c.letter) << c.since_key;
  }
  ts.st.core.LastKeyTime = ts.fake.clock.Now() - 700;
  ts.fake.keyboard.Type("Z");  // a key that runs no command
  // Six seconds is longer than the longest gap between ticks, so at least one tick sees the new
  // key time.
  RunFor(6);
  EXPECT_EQ(CharAt(ts.st.table.StationLine[0], 26), 'n');
}

TEST_F(MainLoopTest, AutomaticResortSkipsTheFirstOfTheMonth) {
  for (int day : {1, 2}) {
    test::TestStation fresh;
    Station& st = fresh.st;
    fresh.fake.clock.SetLocal(2026, 12, day, 12 * 3600);
    for (int i = 0; i < 20; ++i) {
      AddStation(st, "S" + std::to_string(i));
      // Stamps the rows with falling days, S0 with 20 down to S19 with 01, so a sort shows by
      // bringing S19 to row 1.
      SetMid(st.table.StationLine[static_cast<size_t>(st.table.StationCount)], 12, Digits(20 - i, 2) + "1200");
    }
    st.core.Now = fresh.fake.clock.Now();
    st.core.LastKeyTime = st.core.Now - 10000;
    st.core.AlarmSlot = 3;
    HousekeepingTick(st);
    const bool sorted = Left(st.table.StationLine[1], 3) == "S19";
    EXPECT_EQ(sorted, day != 1) << day;
    EXPECT_EQ(st.core.LastKeyTime == st.core.Now, day != 1) << day;
    // Sorting moves stations to other slots, so the alarm slot is cleared with it. Without a sort,
    // 3 still names the same station.
    EXPECT_EQ(st.core.AlarmSlot, day == 1 ? 3 : -1);
  }
}

TEST_F(MainLoopTest, NetControlTransmitsTheNextLiveObjectAndWraps) {
  for (int i = 1; i <= 4; ++i) {
    AddStation(ts.st, "OBJ" + std::to_string(i));
    SetMid(ts.st.table.StationLine[static_cast<size_t>(i)], 19, "3859.00N/07630.00W");
  }
  SetChar(ts.st.table.StationLine[3], 11, '*');
  ts.st.settings.TncPresent = -1;
  ts.st.settings.TransmitEnabled = -1;
  ts.fake.com[1].Open({});
  ts.st.settings.NetControlInterval = 60;
  struct Case {
    int start;
    int want_next;
    bool sent;  // OBJ3, the one live object
  };
  // The counter moves by one each turn, whatever is sent. From 1 it goes to 2 while OBJ3 goes out;
  // from 3 it goes to 4, where no live object follows; from 4 it wraps to 1 and OBJ3 is found
  // again.
  const Case cases[] = {{1, 2, true}, {3, 4, false}, {4, 1, true}};
  for (const Case& c : cases) {
    ts.fake.com[1].written.clear();
    ts.st.settings.NetControl = c.start;
    ts.st.core.Now = ts.fake.clock.Now();
    // 61 seconds is just past the interval of 60, so the next tick takes a turn.
    ts.st.core.NetControlTime = ts.st.core.Now - 61;
    HousekeepingTick(ts.st);
    EXPECT_EQ(ts.st.settings.NetControl, c.want_next) << c.start;
    EXPECT_EQ(ts.fake.com[1].written.find("OBJ3") != std::string::npos, c.sent) << c.start;
    EXPECT_EQ(ts.st.core.LastKey, "");
    EXPECT_EQ(ts.st.core.NetControlTime, ts.st.core.Now);
  }
}

TEST_F(MainLoopTest, ProximityAlarmBeepsEveryTickAndCentresOnce) {
  AddStation(ts.st, "K1ABC");
  AddStation(ts.st, "K2ABC");
  SetMid(ts.st.table.StationLine[2], 19, "3900.00N/07700.00W");
  // The alarm pattern is eight 2000 Hz beeps.
  auto alarms = [&] {
    int n = 0;
    // Counts a cue as an alarm by its first tone, and the comparison adds 1 or 0.
    for (const auto& cue : ts.fake.speaker.cue_list) n += !cue.empty() && cue[0].hz == 2000;
    return n;
  };
  ts.st.core.AlarmSlot = 2;
  HousekeepingTick(ts.st);
  EXPECT_DOUBLE_EQ(ts.st.map.MapCenterLat, 39);  // the view centres on the station
  // Moving the centre away shows whether the second tick centres again: it would bring back 39.
  ts.st.map.MapCenterLat = 38;
  HousekeepingTick(ts.st);
  EXPECT_EQ(alarms(), 2);
  EXPECT_DOUBLE_EQ(ts.st.map.MapCenterLat, 38);  // once only
}

TEST_F(MainLoopTest, NetworkBackupSlaveReloadsFromTheSharedFolder) {
  AddStation(ts.st, "K1ABC");
  ts.fake.files.MakeDir("LAN");
  ts.fake.files.Write("LAN\\BACKUP.BK", "p,W2AAA     >231200z4000.00N/07600.00W-a\n");
  ts.st.settings.LanPath = "LAN";
  ts.st.settings.LanInterval = 100;
  ts.st.settings.LanBackupMode = "S";
  // One second past the interval of 100 makes the exchange due. A tick that does it also renews
  // this time, which is why the next file is ignored at first.
  ts.st.core.LanSyncTime = ts.fake.clock.Now() - 101;
  HousekeepingTick(ts.st);
  // The master's table replaces this one.
  EXPECT_LT(FindStationFrom(ts.st, CallKey("K1ABC"), 1), 0);
  EXPECT_GT(FindStationFrom(ts.st, CallKey("W2AAA"), 1), 0);
  EXPECT_EQ(ts.st.core.DisplayMode, " MP");  // and the map is drawn anew
  ts.fake.files.Write("LAN\\BACKUP.BK", "p,W3BBB     >231200z4000.00N/07600.00W-a\n");
  HousekeepingTick(ts.st);  // within the interval now
  EXPECT_LT(FindStationFrom(ts.st, CallKey("W3BBB"), 1), 0);
  ts.st.settings.LanBackupMode = "M";
  ts.st.core.LanSyncTime = ts.fake.clock.Now() - 101;
  HousekeepingTick(ts.st);
  // The folder held W3BBB's file, so finding W2AAA shows that the master wrote its own table
  // there.
  EXPECT_NE(ts.fake.files.Read("LAN\\BACKUP.BK").find("W2AAA"), std::string::npos);  // this station's, as master
}

TEST_F(MainLoopTest, HourlyTickExpiresTheBeamHeadingAndRecoversThePathLimit) {
  struct Case {
    int limit, want;
  };
  // The limit rises by one an hour only between 20 and 39: 21 becomes 22 and 38 becomes 39, while
  // 20 and 39 themselves stay.
  for (const Case& c : {Case{20, 20}, Case{21, 22}, Case{38, 39}, Case{39, 39}}) {
    ts.st.core.PathLengthLimit = c.limit;
    HourlyTick(ts.st);
    EXPECT_EQ(ts.st.core.PathLengthLimit, c.want) << c.limit;
  }
  // A DF report older than two hours is taken back.
  ts.st.devices.df.DfReportTime = ts.st.core.Now - 7300;
  HourlyTick(ts.st);
  EXPECT_EQ(ts.st.devices.df.DfReportTime, 0);
  EXPECT_EQ(RTrim(Mid(ts.st.table.StationLine[0], 38)), "Beam heading canceled after 2 hours");
}

TEST_F(MainLoopTest, TncLineIsReadOnlyWhenMoreThanFiveBytesWait) {
  const long& polls = ts.st.core.PacketCount;  // each read line is counted
  ts.st.settings.TncPresent = -1;
  ts.fake.com[1].Open({});
  ts.fake.com[1].Feed("ABCDE");
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 0);
  EXPECT_EQ(ts.fake.com[1].BytesWaiting(), 5);
  EXPECT_GT(IdleLimit(ts.st), 0);
  // The sixth byte makes the line due, and IdleLimit drops to 0 so that the loop does not sleep on
  // it.
  ts.fake.com[1].Feed("\r");
  EXPECT_EQ(IdleLimit(ts.st), 0);  // a waiting line is taken without a pause
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 1);

  ts.st.settings.Port1Device = "GPS";  // the first port carries no TNC
  ts.fake.com[1].Feed("1234567890\r");
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(ts.fake.com[1].BytesWaiting(), 11);
}

TEST_F(MainLoopTest, LinesHeldByTheLineReaderCountAsWaitingAndAPartialLineSleepsUntilDue) {
  const long& polls = ts.st.core.PacketCount;  // each read line is counted
  ts.st.settings.TncPresent = -1;
  ts.fake.com[1].Open({});
  ts.st.core.TncRxBuffer.Assign("K1ABC>APRS:one\rK1\r");
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(IdleLimit(ts.st), 0);  // "K1\r" is short, but whole
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 2);
  ts.st.core.TncRxBuffer.Assign("K1ABC>APRS:half");
  ts.st.core.TncRxLastByte = ts.fake.clock.Monotonic() - 0.25;
  // A partial line falls due one second after its last byte, so 0.25 seconds later 0.75 remain.
  EXPECT_NEAR(IdleLimit(ts.st), 0.75, 0.01);
}

TEST_F(MainLoopTest, PortsNobodyReadsAreKeptFromPilingUp) {
  ts.fake.com[3].Open({});
  ts.fake.com[3].Feed(std::string(40000, 'g'));
  ts.fake.com[4].Open({});
  ts.fake.com[4].Feed("$GPGGA");
  // Called for its side effect: besides working out the sleep, it empties an unread port that
  // holds too much. The 40000 bytes go, the six stay.
  IdleLimit(ts.st);
  EXPECT_EQ(ts.fake.com[3].BytesWaiting(), 0);
  EXPECT_EQ(ts.fake.com[4].BytesWaiting(), 6);
}

TEST_F(MainLoopTest, DeferredFixIsCommittedAfterTwoPointThreeSeconds) {
  AddStation(ts.st, "K1ABC");
  ts.st.core.TwoPages = 0;  // the commit itself refreshes no list row then
  ts.st.core.Now = ts.fake.clock.Now();
  ts.st.core.NextTickTime = ts.st.core.Now;
  ts.st.core.DeferredSlot = 1;
  ts.st.core.DeferredLine = Fit("K1ABC     @231200z3900.00N/07700.00W>gps", 80);
  ts.st.core.DeferredSince = ts.st.core.Now;
  ts.st.core.FixWaitingForVtg = -1;
  // The two advances stop on either side of the limit: 2.2 seconds is too early, 2.4 is late
  // enough. Slot -1 then means that no fix is held.
  ts.fake.clock.Advance(2.2);
  MainLoopPass(ts.st);
  EXPECT_EQ(ts.st.core.DeferredSlot, 1);
  ts.fake.clock.Advance(0.2);
  MainLoopPass(ts.st);
  EXPECT_EQ(ts.st.core.DeferredSlot, -1);
  EXPECT_EQ(ts.st.core.DeferredSince, 0);
  EXPECT_EQ(ts.st.core.FixWaitingForVtg, 0);
  EXPECT_EQ(Mid(ts.st.table.StationLine[1], 19, 8), "3900.00N");
  // Its row is shown on the notice row, as no list page is up.
  EXPECT_EQ(Left(ts.fake.screen.TextRow(42), 11), " Pos:K1ABC ");
}

TEST_F(MainLoopTest, FloodedDevicePortIsEmptiedWithoutReading) {
  ts.st.settings.WxStationKind = 2;
  ts.st.settings.DevicePortName = "COM2:";
  ts.fake.com[2].Open({});
  ts.fake.com[2].Feed(std::string(161, 'x'));
  // A read sets DevicePollTime to the current time, so a value 100 seconds old shows afterwards
  // whether one took place.
  const double before = ts.fake.clock.Now() - 100;
  ts.st.core.DevicePollTime = before;
  MainLoopPass(ts.st);
  EXPECT_DOUBLE_EQ(ts.st.core.DevicePollTime, before);  // no read
  EXPECT_EQ(ts.fake.com[2].BytesWaiting(), 0);
  ts.fake.com[2].Feed(std::string(20, 'x'));
  MainLoopPass(ts.st);
  EXPECT_GT(ts.st.core.DevicePollTime, before + 90);  // read now
}

TEST_F(MainLoopTest, GpsIsReadOnceARefreshPeriodAndEachReadIsFollowedByATick) {
  ts.st.settings.GpsOnDevicePort = -1;
  ts.st.settings.DevicePortName = "COM2:";
  ts.fake.com[2].Open({});
  ts.fake.com[2].Feed("$GPGGA,stale");
  ts.st.core.GpsPollTime = ts.fake.clock.Now() - 100;
  // No fresh fix arrives on the port, so the read uses its full wait and the clock moves about
  // three seconds within one pass.
  ts.st.core.NextTickTime = ts.fake.clock.Now();
  const double start = ts.fake.clock.Monotonic();
  MainLoopPass(ts.st);
  EXPECT_NEAR(ts.fake.clock.Monotonic() - start, 3, 0.1);  // a read waits up to three seconds for a fix
  EXPECT_GT(ts.st.core.NextTickTime, ts.fake.clock.Now() - 0.01);  // a tick followed it
  EXPECT_EQ(ts.fake.com[2].BytesWaiting(), 0);  // what waited before the read is old
  const double first = ts.st.core.GpsPollTime;
  // The poll time is taken after the wait, so the refresh period counts from the end of a read.
  EXPECT_DOUBLE_EQ(first, ts.fake.clock.Now());
  MainLoopPass(ts.st);
  EXPECT_DOUBLE_EQ(ts.st.core.GpsPollTime, first);  // not again yet
  ts.fake.clock.Advance(ts.st.settings.DeviceRefreshRate + 1);
  MainLoopPass(ts.st);
  EXPECT_GT(ts.st.core.GpsPollTime, first);
}

}  // namespace
}  // namespace tavro
