/*
 * Drives the station's main loop on a fake clock and checks what falls due when: the housekeeping
 * and hourly ticks, the polls of the serial ports, and the length of each sleep. Most tests set a
 * time stamp in the station's core state to just before or after its limit, run one tick, one pass
 * or a stretch of fake time, and look at the state or at what the hooks recorded. The hooks stand
 * in for transmitting, drawing and reading, so a hook that should empty a port has to do so
 * itself. Time moves when the loop idles, when a hook waits, or when a test advances the clock.
 */
#include "core/main_loop.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ts.fake.screen.SetMode(9);
    ts.fake.screen.SetTextRows(43);
    // Slot 0 is the station's own line; column 26 is the N behind its latitude, whose case the
    // presence test reads.
    ts.st.table.StationLine[0] = Fit("N0CALL    @231200z3858.80N/07629.00W-", 80);
  }
  // Runs the loop for seconds of fake time.
  void RunFor(double seconds) {
    const double end = ts.fake.clock.Monotonic() + seconds;
    // Stops a loop that idles without the clock moving on, which would otherwise never reach the
    // end time.
    const int limit = ts.fake.host.idle_calls + 100000;
    MainLoop(ts.st, [&] { return ts.fake.clock.Monotonic() >= end || ts.fake.host.idle_calls > limit; });
  }
  std::vector<double> RecordTicks() {
    std::vector<double> ticks;
    ts.st.hooks.TransmitDue = [this, &ticks](Station&) { ticks.push_back(ts.fake.clock.Monotonic()); };
    return ticks;
  }
  test::TestStation ts;
};

TEST_F(MainLoopTest, TicksComeEveryFourAndAHalfToFiveAndAHalfSecondsWithoutSpinning) {
  std::vector<double> ticks;
  ts.st.hooks.TransmitDue = [&](Station&) { ticks.push_back(ts.fake.clock.Monotonic()); };
  RunFor(600);
  // Even at the longest period, 600 / 5.5 gives about 109 ticks.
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
  // Sleeps of at most one second need at least 600 calls to fill 600 seconds.
  EXPECT_GE(ts.fake.host.idle_calls, 600);
}

TEST_F(MainLoopTest, HourlyTickShiftsTheCountersOnceAnHour) {
  StationTable& t = ts.st.table;
  for (int i = 0; i <= t.StationCapacity + 2; ++i) t.StationCounters[static_cast<size_t>(i)] = Space(23);
  // Ten seconds before 13:00: the 3-second run stays within the hour, and the 600-second run
  // crosses just one hour change.
  ts.fake.clock.SetLocal(2026, 12, 23, 12 * 3600 + 59 * 60 + 50);
  ts.st.settings.TimeZone = 0;  // local hours are the clock's (UTC) hours
  // The first character holds the hour plus 32, here 12 + 32 = 44. The tick compares against it to
  // see that the hour has changed.
  t.StationCounters[0] = Chr(12 + 32) + Space(22);
  AddStation(ts.st, "K1ABC");
  // A count of 7 in the newest hour and a Z in the oldest, 23 characters in all, show both ends of
  // the shift.
  t.StationCounters[1] = Chr(32 + 7) + Repeat(21, ' ') + "Z";
  ts.st.core.PathLengthLimit = 30;
  ts.st.core.IdCount = 4;
  ts.st.core.NextTickTime = ts.fake.clock.Now();
  RunFor(3);
  EXPECT_EQ(Asc(t.StationCounters[0]), 12 + 32);  // still the same hour
  RunFor(600);
  // The new hour goes in front and the old one moves right, with the width still 23.
  EXPECT_EQ(t.StationCounters[0], Chr(13 + 32) + Chr(12 + 32) + Space(21));
  EXPECT_EQ(t.StationCounters[1], " " + Chr(32 + 7) + Space(21));  // the 23rd hour dropped off
  EXPECT_EQ(t.StationCounters[1].size(), 23u);
  // A rise of just one shows that the hourly work ran once, although many ticks fell in those ten
  // minutes.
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
  // 700 seconds without a key would give the capital letter; the typed key must renew the time.
  // Six seconds is longer than the longest tick period, so a tick follows.
  ts.st.core.LastKeyTime = ts.fake.clock.Now() - 700;
  ts.fake.keyboard.Type("x");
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
      // Puts day, hour and minute at column 12, falling with the slot: S0 gets 201200 and S19 gets
      // 011200. A sort by time therefore brings S19 to the top.
      SetMid(st.table.StationLine[static_cast<size_t>(st.table.StationCount)], 12, Digits(20 - i, 2) + "1200");
    }
    st.core.Now = fresh.fake.clock.Now();
    // The keyboard has been idle for long enough that the sort is due.
    st.core.LastKeyTime = st.core.Now - 10000;
    st.core.AlarmSlot = 3;
    HousekeepingTick(st);
    const bool sorted = Left(st.table.StationLine[1], 3) == "S19";
    EXPECT_EQ(sorted, day != 1) << day;
    EXPECT_EQ(st.core.LastKeyTime == st.core.Now, day != 1) << day;
    // A sort moves stations to other slots, so a remembered alarm slot would point at the wrong
    // one and is cleared; without a sort it stays.
    EXPECT_EQ(st.core.AlarmSlot, day == 1 ? 3 : -1);
  }
}

TEST_F(MainLoopTest, NetControlTransmitsTheNextLiveObjectAndWraps) {
  for (int i = 1; i <= 4; ++i) AddStation(ts.st, "OBJ" + std::to_string(i));
  // The asterisk in column 11 makes slot 3 the one live object among the four.
  SetChar(ts.st.table.StationLine[3], 11, '*');
  std::vector<std::pair<int, std::string>> sent;
  ts.st.hooks.TransmitObject = [&](Station& s, int slot) { sent.emplace_back(slot, s.core.LastKey); };
  ts.st.settings.NetControlInterval = 60;
  struct Case {
    int start;
    int want_next;
    std::vector<std::pair<int, std::string>> sent;
  };
  // The pointer moves on by one, from 4 back to 1, and the first live object from there upward is
  // sent. From 1 it goes to 2 and finds slot 3; from 3 it goes to 4 and finds none, as the search
  // does not wrap; from 4 it goes to 1 and finds slot 3 again.
  const Case cases[] = {{1, 2, {{3, "X"}}}, {3, 4, {}}, {4, 1, {{3, "X"}}}};
  for (const Case& c : cases) {
    sent.clear();
    ts.st.settings.NetControl = c.start;
    ts.st.core.Now = ts.fake.clock.Now();
    // One second past the interval of 60, so each case is due.
    ts.st.core.NetControlTime = ts.st.core.Now - 61;
    HousekeepingTick(ts.st);
    EXPECT_EQ(ts.st.settings.NetControl, c.want_next) << c.start;
    EXPECT_EQ(sent, c.sent) << c.start;
    // The X is there while the hook runs and must be gone afterwards, or it would pass for a key
    // the operator pressed.
    EXPECT_EQ(ts.st.core.LastKey, "");
    EXPECT_EQ(ts.st.core.NetControlTime, ts.st.core.Now);
  }
}

TEST_F(MainLoopTest, ProximityAlarmBeepsEveryTickAndCentresOnce) {
  AddStation(ts.st, "K1ABC");
  AddStation(ts.st, "K2ABC");
  std::vector<int> centred;
  // The alarm pattern is eight 2000 Hz beeps.
  auto alarms = [&] {
    int n = 0;
    // Counts cues by their first tone, so a pattern of eight beeps counts as one alarm; an empty
    // cue is ruled out before its first tone is read.
    for (const auto& cue : ts.fake.speaker.cue_list) n += !cue.empty() && cue[0].hz == 2000;
    return n;
  };
  ts.st.hooks.CentreOnStation = [&](Station& s) { centred.push_back(s.core.CurrentSlot); };
  ts.st.core.AlarmSlot = 2;
  HousekeepingTick(ts.st);
  HousekeepingTick(ts.st);
  EXPECT_EQ(alarms(), 2);
  // The second tick beeps again but does not centre again.
  EXPECT_EQ(centred, std::vector<int>{2});
}

TEST_F(MainLoopTest, NetworkBackupSlaveReloadsFromTheSharedFolder) {
  AddStation(ts.st, "K1ABC");
  std::vector<std::string> steps;
  // Records the station count at the moment of loading: 0 shows that the table was emptied first,
  // although K1ABC had been added. Str puts a blank before the number.
  ts.st.hooks.LoadBackup = [&](Station& s) { steps.push_back("load " + s.core.FileName + Str(s.table.StationCount)); };
  ts.st.hooks.WriteBackup = [&](Station& s) { steps.push_back("write " + s.core.FileName); };
  ts.st.hooks.DrawMap = [&](Station&) { steps.push_back("map"); };
  ts.st.settings.LanPath = "LAN";
  ts.st.settings.LanInterval = 100;
  ts.st.settings.LanBackupMode = "S";
  ts.st.core.LanSyncTime = ts.fake.clock.Now() - 101;
  HousekeepingTick(ts.st);
  // The first tick renewed the sync time, so this one must add no step.
  HousekeepingTick(ts.st);  // within the interval now
  // As master the same interval leads to a write, with no load and no new map.
  ts.st.settings.LanBackupMode = "M";
  ts.st.core.LanSyncTime = ts.fake.clock.Now() - 101;
  HousekeepingTick(ts.st);
  EXPECT_EQ(steps, (std::vector<std::string>{"load LAN\\BACKUP.BK 0", "map", "write LAN\\BACKUP.BK"}));
}

TEST_F(MainLoopTest, HourlyTickExpiresTheBeamHeadingAndRecoversThePathLimit) {
  struct Case {
    int limit, want;
  };
  // 21 and 38 rise by one an hour; 20 stays as it is, and 39 is the top.
  for (const Case& c : {Case{20, 20}, Case{21, 22}, Case{38, 39}, Case{39, 39}}) {
    ts.st.core.PathLengthLimit = c.limit;
    HourlyTick(ts.st);
    EXPECT_EQ(ts.st.core.PathLengthLimit, c.want) << c.limit;
  }
  int expiries = 0;
  // Set after the four ticks above, so the count covers just the one that follows.
  ts.st.hooks.ExpireDfReport = [&](Station&) { ++expiries; };
  HourlyTick(ts.st);
  EXPECT_EQ(expiries, 1);
}

TEST_F(MainLoopTest, TncLineIsReadOnlyWhenMoreThanFiveBytesWait) {
  int polls = 0;
  ts.st.hooks.PollTncPort = [&](Station& s) {
    ++polls;
    // Empties the port as the real reader would; otherwise the line would still be waiting at the
    // later checks.
    s.platform.com[1]->Read(1000);
  };
  ts.st.settings.TncPresent = -1;
  ts.fake.com[1].Open({});
  // Five bytes are still too few; the carriage return fed below is the sixth and brings the poll.
  ts.fake.com[1].Feed("ABCDE");
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 0);
  EXPECT_EQ(ts.fake.com[1].BytesWaiting(), 5);
  EXPECT_GT(IdleLimit(ts.st), 0);
  ts.fake.com[1].Feed("\r");
  EXPECT_EQ(IdleLimit(ts.st), 0);  // a waiting line is taken without a pause
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 1);

  // The port's device setting outweighs TncPresent, so even ten waiting bytes are left alone.
  ts.st.settings.Port1Device = "GPS";  // the first port carries no TNC
  ts.fake.com[1].Feed("1234567890");
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 1);
}

TEST_F(MainLoopTest, LinesHeldByTheLineReaderCountAsWaitingAndAPartialLineSleepsUntilDue) {
  int polls = 0;
  ts.st.hooks.PollTncPort = [&](Station& s) {
    ++polls;
    // Takes one line off the buffer with its carriage return. Without one, find gives npos, adding
    // 1 wraps to 0, and nothing is erased.
    s.core.TncRxBuffer.erase(0, s.core.TncRxBuffer.find('\r') + 1);
  };
  ts.st.settings.TncPresent = -1;
  ts.fake.com[1].Open({});
  ts.st.core.TncRxBuffer = "K1ABC>APRS:one\rK1\r";
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(IdleLimit(ts.st), 0);  // "K1\r" is short, but whole
  MainLoopPass(ts.st);
  EXPECT_EQ(polls, 2);
  ts.st.core.TncRxBuffer = "K1ABC>APRS:half";
  ts.st.core.TncRxLastByte = ts.fake.clock.Monotonic() - 0.25;
  // The pause counts from the last byte: 1 second less the 0.25 already gone.
  EXPECT_NEAR(IdleLimit(ts.st), 0.75, 0.01);
}

TEST_F(MainLoopTest, PortsNobodyReadsAreKeptFromPilingUp) {
  ts.fake.com[3].Open({});
  ts.fake.com[3].Feed(std::string(40000, 'g'));
  ts.fake.com[4].Open({});
  ts.fake.com[4].Feed("$GPGGA");
  // Working out the pause also clears the ports: the 40000 bytes are dropped, while six bytes are
  // left for a reader that may still come.
  IdleLimit(ts.st);
  EXPECT_EQ(ts.fake.com[3].BytesWaiting(), 0);
  EXPECT_EQ(ts.fake.com[4].BytesWaiting(), 6);
}

TEST_F(MainLoopTest, DeferredFixIsCommittedAfterTwoPointThreeSeconds) {
  std::vector<int> refreshed;
  ts.st.hooks.RefreshListRow = [&](Station& s) { refreshed.push_back(s.core.CurrentSlot); };
  AddStation(ts.st, "K1ABC");
  ts.st.core.TwoPages = 0;  // the commit itself refreshes no list row then
  ts.st.core.Now = ts.fake.clock.Now();
  ts.st.core.NextTickTime = ts.st.core.Now;
  ts.st.core.DeferredSlot = 1;
  ts.st.core.DeferredLine = Fit("K1ABC     @231200z3900.00N/07700.00W>gps", 80);
  ts.st.core.DeferredSince = ts.st.core.Now;
  ts.st.core.FixWaitingForVtg = -1;
  // 2.2 seconds is too early; the 0.2 added below makes 2.4, past the limit.
  ts.fake.clock.Advance(2.2);
  MainLoopPass(ts.st);
  EXPECT_EQ(ts.st.core.DeferredSlot, 1);
  ts.fake.clock.Advance(0.2);
  MainLoopPass(ts.st);
  EXPECT_EQ(ts.st.core.DeferredSlot, -1);
  EXPECT_EQ(ts.st.core.DeferredSince, 0);
  EXPECT_EQ(ts.st.core.FixWaitingForVtg, 0);
  EXPECT_EQ(Mid(ts.st.table.StationLine[1], 19, 8), "3900.00N");
  // The refresh comes once, with CurrentSlot set to the committed station.
  EXPECT_EQ(refreshed, std::vector<int>{1});
}

TEST_F(MainLoopTest, FloodedDevicePortIsEmptiedWithoutReading) {
  int reads = 0;
  ts.st.hooks.ReadWeatherStation = [&](Station&) { ++reads; };
  ts.st.settings.WxStationKind = 2;
  ts.st.settings.DevicePortName = "COM2:";
  ts.fake.com[2].Open({});
  ts.fake.com[2].Feed(std::string(161, 'x'));
  // The poll is long overdue, so it is the 161 waiting bytes that prevent the read. The drop does
  // not use up the poll: the next pass reads the 20 fresh bytes at once.
  ts.st.core.DevicePollTime = ts.fake.clock.Now() - 100;
  MainLoopPass(ts.st);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(ts.fake.com[2].BytesWaiting(), 0);
  ts.fake.com[2].Feed(std::string(20, 'x'));
  MainLoopPass(ts.st);
  EXPECT_EQ(reads, 1);
  EXPECT_DOUBLE_EQ(ts.st.core.DevicePollTime, ts.fake.clock.Now());
}

TEST_F(MainLoopTest, GpsIsReadOnceARefreshPeriodAndEachReadIsFollowedByATick) {
  int reads = 0, ticks = 0;
  ts.st.hooks.ReadGpsFix = [&](Station& s) {
    ++reads;
    // The read takes three seconds of fake time, so the poll time checked below shows that the
    // period counts from the end of the read, not its start.
    s.platform.host->Wait(3);
  };
  ts.st.hooks.TransmitDue = [&](Station&) { ++ticks; };
  ts.st.settings.GpsOnDevicePort = -1;
  ts.st.settings.DevicePortName = "COM2:";
  ts.fake.com[2].Open({});
  ts.fake.com[2].Feed("$GPGGA,stale");
  ts.st.core.GpsPollTime = ts.fake.clock.Now() - 100;
  ts.st.core.NextTickTime = ts.fake.clock.Now();
  MainLoopPass(ts.st);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(ts.fake.com[2].BytesWaiting(), 0);  // what waited before the read is old
  EXPECT_DOUBLE_EQ(ts.st.core.GpsPollTime, ts.fake.clock.Now());
  // No time has passed since the read, so this pass must not read again.
  MainLoopPass(ts.st);
  EXPECT_EQ(reads, 1);
  ts.fake.clock.Advance(ts.st.settings.DeviceRefreshRate + 1);
  MainLoopPass(ts.st);
  EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace tavro
