/*
 * Checks when the station transmits on its own and what the XMT commands may send. Each report has
 * a period and a due time; a pass sends what is due, then DecayInterval multiplies the period,
 * with a random spread, up to the ceiling the path allows. ScheduledStation sets the first due
 * times, and TickAt runs one TransmitDue pass at a chosen second and returns the bytes written;
 * tests that need the rest of the housekeeping call HousekeepingTick. Times are seconds of the
 * day, which is why midnight has to rebase them.
 */
#include "tx/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "msg/transmit_due.h"
#include "rx/rx_state.h"
#include "station/main_loop.h"
#include "support/scripted_answers.h"
#include "tx/port_setup.h"
#include "tx/transmit_display.h"
#include "tx/tx_state.h"
#include "tx/xmt_commands.h"
#include "tx_fixture.h"

namespace tavro {
namespace {

using test::Count;
using test::TxStation;

// The ceiling grows with the hops: none or one gives 600 seconds, two 900, five 1800. WIDE3-3 is a
// single name yet gets 1350, so counting names is not enough, and ZipLanMode gives 1350 with no
// path at all.
TEST(DecayInterval, CeilingByPathLength) {
  struct Case {
    const char* path;
    int ziplan;
    double ceiling;
  } cases[] = {{" VIA WIDE,WIDE", 0, 900}, {" VIA WIDE3-3", 0, 1350}, {" VIA A,B,C,D,E", 0, 1800},
               {"", 0, 600},              {" VIA RELAY", 0, 600},    {"", -1, 1350}};
  for (const Case& c : cases) {
    TxStation t;
    t.st.tx.PathSetting = c.path;
    t.st.tx.ZipLanMode = c.ziplan;
    EXPECT_DOUBLE_EQ(DecayCeiling(t.st), c.ceiling) << c.path;
  }
  TxStation t;
  t.st.tx.PathSetting = " VIA A,B,C,D,E";
  // MaxPacketInterval caps the result: five hops would give 1800, but 1000 is less.
  t.st.tx.MaxPacketInterval = 1000;
  EXPECT_DOUBLE_EQ(DecayCeiling(t.st), 1000);
}

TEST(DecayInterval, StatusSequenceGrowsToItsCeiling) {
  TxStation t;
  t.st.core.Now = 1000;
  double interval = 300, next = 0;
  DecayInterval(t.st, interval, 2.1, 1, true, next);
  // 2 + (1.85 .. 2.35) x 300: about 632.
  EXPECT_GE(interval, 2 + 1.85 * 300);
  EXPECT_LE(interval, 2 + 2.35 * 300);
  EXPECT_DOUBLE_EQ(next, 1000 + interval);
  for (int i = 0; i < 3; ++i) {
    // Even the smallest first result, 557, grows to at least 2 + 1.85 x 557 = 1032, so the 900
    // ceiling is reached in the first of these rounds and then held.
    DecayInterval(t.st, interval, 2.1, 1, true, next);
    EXPECT_DOUBLE_EQ(interval, 900);
  }
  // Without the ceiling (messages) it keeps growing.
  double message = 900;
  DecayInterval(t.st, message, 1.6, 1, false, next);
  // The least growth is 2 + 1.35 x 900 = 1217, already past the 900 that would clip it.
  EXPECT_GT(message, 900 * 1.35);
}

TEST(DecayInterval, EveryFactorStaysInsideItsRandomBand) {
  TxStation t;
  for (double factor : {2.1, 1.9, 1.7, 1.6}) {
    for (int i = 0; i < 50; ++i) {
      // Starting from 10 keeps the results far below the ceiling, which would otherwise cut the
      // band: 2.1 gives 20.5 to 25.5 and 1.6 gives 15.5 to 20.5.
      double interval = 10, next = 0;
      DecayInterval(t.st, interval, factor, 1, true, next);
      EXPECT_GE(interval, 2 + (factor - 0.25) * 10);
      EXPECT_LT(interval, 2 + (factor + 0.25) * 10);
    }
  }
}

TEST(Countdown, StatusBoxCharacters) {
  // Seconds are cut to whole numbers and padded to two columns (7.9 gives "7 "), minutes get one
  // digit (599 gives 9m), and from 600 on a single character stands for each ten-minute step. A
  // time already past shows as two dashes.
  struct Case {
    double left;
    const char* text;
  } cases[] = {{-1, "--"}, {0, "0 "}, {7.9, "7 "}, {42, "42"}, {60, "1m"}, {599, "9m"},
               {600, "'"}, {1200, "\""}, {1800, "\xF0"}, {2400, "f"}, {3000, "\xAF"}};
  for (const Case& c : cases) EXPECT_EQ(Countdown(1000 + c.left, 1000), c.text) << c.left;
}

TEST(Countdown, TheBoxListsWhatIsPending) {
  TxStation t;
  t.st.core.Now = 1000;
  t.st.tx.StatusDueTime = 1005;
  t.st.tx.PositionDueTime = 1130;
  EXPECT_EQ(TransmitCountdowns(t.st), "ToGo:S5  P2m");
  t.st.tx.ObjectsPending = -1;
  // 990 lies before the clock, so the object entry, shown once ObjectsPending is set, reads O--.
  t.st.tx.NextObjectTime = 990;
  t.st.settings.TransmitEnabled = 0;
  EXPECT_EQ(TransmitCountdowns(t.st), "OFF! S5  P2m O--");
  t.st.settings.TransmitEnabled = -1;
  // NeverTransmit wins over TransmitEnabled, which was just switched on again.
  t.st.tx.NeverTransmit = -1;
  EXPECT_EQ(Left(TransmitCountdowns(t.st), 5), "OFF! ");
}

struct ScheduledStation : TxStation {
  ScheduledStation() {
    st.tx.PathSetting = st.tx.TncPathSet = " VIA WIDE,WIDE";
    SetNow(40000);
    // The status is due after the position, so passes five seconds apart send them separately: the
    // position at 40005, the status at 40010.
    st.tx.StatusDueTime = 40008;
    st.tx.PositionDueTime = 40002;
  }
  // Runs the transmission step at time t.
  std::string TickAt(double t) {
    SetNow(t);
    TransmitDue(st);
    return Written();
  }
};

TEST(Schedule, FirstReportsComeOnTheirOwnWithNoKey) {
  ScheduledStation s;
  std::string sent = s.TickAt(40000);
  EXPECT_EQ(sent, "");
  sent = s.TickAt(40005);
  EXPECT_EQ(Count(sent, "=3858.80N/07629.00W-PHG5230/home\r"), 1);
  EXPECT_EQ(Count(sent, "On the air"), 0);
  sent = s.TickAt(40010);
  EXPECT_EQ(Count(sent, ">231200zOn the air\r"), 1);
  // The TNC was refreshed before the status: the quit beacon names the position.
  EXPECT_NE(sent.find("\x03"), std::string::npos);
  EXPECT_NE(sent.find("BT !3858.80N/07629.00W-TAVRO QRT @231200z\r"), std::string::npos);
  // A sent report must get a later due time, or each pass would send it again.
  EXPECT_GT(s.st.tx.PositionDueTime, 40005);
  EXPECT_GT(s.st.tx.StatusDueTime, 40010);
}

TEST(Schedule, NothingAtAllIsWrittenWhileTransmittingIsOffInQrtOrOnADemoStation) {
  // Each gate alone must silence everything, so the reports, an object, a queued packet and meteor
  // scatter are all made ready to go.
  for (int gate = 0; gate < 3; ++gate) {
    ScheduledStation s;
    if (gate == 0) s.st.settings.TransmitEnabled = 0;
    if (gate == 1) s.st.tx.Qrt = -1;
    if (gate == 2) s.st.tx.NeverTransmit = -1;
    s.st.table.StationCount = 1;
    s.st.table.StationLine[1] = Fit("OBJ1      +231100z3859.00N/07630.00W;x", 80);
    s.st.tx.PendingPacketFlag = 1;
    s.st.settings.MeteorScatterMode = -1;
    s.st.tx.MsDutyCycle = 100;
    std::string sent;
    for (double t = 40000; t < 40300; t += 5) {
      s.SetNow(t);
      HousekeepingTick(s.st);
      // XMT answers too.
      if (t == 40100) {
        for (const char* a : {"A", "C", "S", "P", "O", "R"}) {
          // Lifts the rate limit, which could otherwise refuse the commands after the first and
          // leave them untried.
          s.st.tx.LastXmtCommandTime = 0;
          if (StartXmtCommand(s.st, a)) AsTransmitNow(s.st, a == std::string("A") ? TransmitDue : TransmitStatus);
          s.st.tx.TransmitNow.clear();
        }
        // These calls do not pass through StartXmtCommand, so a check made only there would not
        // keep them quiet.
        SendCq(s.st);
        AsTransmitNow(s.st, TransmitPosition);
        AsTransmitNow(s.st, TransmitObjects);
      }
      sent += s.Written();
    }
    EXPECT_EQ(sent, "") << gate;
  }
}

TEST(Schedule, XmtPositionLeavesTheScheduleXmtStatusAdvancesIt) {
  ScheduledStation s;
  s.SetNow(41000);
  s.st.tx.PositionDueTime = 41500;
  s.st.tx.StatusDueTime = 41500;
  AsTransmitNow(s.st, TransmitPosition);
  EXPECT_EQ(Count(s.Written(), "=3858.80N/07629.00W-PHG5230/home\r"), 1);
  // A position sent by hand is an extra one and leaves the schedule alone, while a status sent by
  // hand takes the place of the scheduled one and moves its due time.
  EXPECT_DOUBLE_EQ(s.st.tx.PositionDueTime, 41500);
  AsTransmitNow(s.st, TransmitStatus);
  EXPECT_EQ(Count(s.Written(), ">231200zOn the air\r"), 1);
  EXPECT_NE(s.st.tx.StatusDueTime, 41500);
  EXPECT_EQ(s.st.tx.TransmitNow, "");
}

TEST(Schedule, XmtRateLimit) {
  TxStation t;
  t.st.core.Now = 1000;
  EXPECT_TRUE(StartXmtCommand(t.st, "S"));
  EXPECT_EQ(t.st.tx.TransmitNow, "X");
  t.st.core.Now = 1005;
  EXPECT_FALSE(StartXmtCommand(t.st, "P"));
  // The notice counts down from eight, but 8.9 seconds is still too early and 9 is enough. Refused
  // tries do not restart the wait, or the command at 1009 would fail as well.
  EXPECT_EQ(t.Notice(), " Transmitting too rapidly.  (Wait 3 secs)...");
  t.st.core.Now = 1008.9;
  EXPECT_FALSE(StartXmtCommand(t.st, "P"));
  t.st.core.Now = 1009;
  EXPECT_TRUE(StartXmtCommand(t.st, "P"));
  // An unknown answer lifts the limit for the next one.
  t.st.core.Now = 1020;
  EXPECT_FALSE(StartXmtCommand(t.st, "Z"));
  EXPECT_TRUE(StartXmtCommand(t.st, "S"));
  // In Space mode "All" does nothing but lift the limit.
  t.st.core.Now = 1030;
  t.st.settings.SpaceMode = -1;
  EXPECT_FALSE(StartXmtCommand(t.st, "A"));
  EXPECT_DOUBLE_EQ(t.st.tx.LastXmtCommandTime, 0);
}

TEST(Schedule, ChangedPositionRestartsTheDecayShort) {
  ScheduledStation s;
  s.TickAt(40002);
  // The period starts at 4 and the factor is 1.9 give or take 0.25, so the result lies between 2 +
  // 1.65 x 4 = 8.6 and 10.6 seconds.
  EXPECT_GE(s.st.tx.PositionPeriod, 2 + 1.65 * 4);
  EXPECT_LT(s.st.tx.PositionPeriod, 2 + 2.15 * 4 + 1e-9);
  s.st.settings.GpsOnDevicePort = -1;
  s.st.tx.DeviceTxRate = 180;
  // The new text makes the station's own line differ from the one last sent, so the decay starts
  // over, now from half the device rate: 90 gives 150.5 to 195.5 seconds. Growing on from the old
  // period would give at most about 25.
  SetMid(s.st.table.StationLine[0], 46, "moved on");
  s.TickAt(s.st.tx.PositionDueTime);
  EXPECT_GE(s.st.tx.PositionPeriod, 2 + 1.65 * 90);
  EXPECT_LT(s.st.tx.PositionPeriod, 2 + 2.15 * 90);
}

TEST(Schedule, ObjectsDecayAndBecomeSteadyOnlyAtMaxInterval) {
  // These paths have ceilings of 900 and 1800. The object turns from + to * in column 11 when its
  // decay can reach 1800; held at 900, it stays + and on the decay.
  for (const char* path : {" VIA WIDE,WIDE", " VIA A,B,C,D,E"}) {
    ScheduledStation s;
    s.st.tx.PathSetting = s.st.tx.TncPathSet = path;
    s.st.table.StationCount = 2;
    s.st.table.StationLine[1] = Fit("OBJ1      +231100z3859.00N/07630.00W;x", 80);
    s.st.table.StationLine[2] = Fit("OBJ2      _231100z3859.00N/07630.00W;y", 80);
    s.st.table.StationTxDecay[1] = s.st.table.StationTxDecay[2] = 8;
    s.st.table.StationTxTime[1] = s.st.table.StationTxTime[2] = 40000;
    int sent1 = 0, sent2 = 0;
    for (double t = 40000; t < 40000 + 6 * 3600; t += 5) {
      const std::string w = s.TickAt(t);
      // In an APRS object packet * means live and _ killed, so the + of the stored line is not
      // what is searched for.
      sent1 += Count(w, ";OBJ1     *231100z");
      sent2 += Count(w, ";OBJ2     _231100z");
    }
    const bool steady = std::string(path) == " VIA A,B,C,D,E";
    EXPECT_EQ(CharAt(s.st.table.StationLine[1], 11), steady ? '*' : '+') << path;
    // Killed objects keep being announced on the same decay.
    EXPECT_GT(sent2, 8) << path;
    if (steady) {
      EXPECT_LT(sent1, sent2);
    } else {
      EXPECT_EQ(s.st.table.StationTxDecay[1], 900);
    }
  }
}

TEST(Schedule, MidnightRebasesEveryNextTime) {
  ScheduledStation s;
  s.st.tx.StatusPeriod = 600;
  s.st.tx.PositionPeriod = 300;
  // Both due times lie past 86400, which the new day's clock does not reach, so without the rebase
  // they would never come.
  s.st.tx.StatusDueTime = 86500;
  s.st.tx.PositionDueTime = 86450;
  s.st.table.StationCount = 1;
  s.st.table.StationLine[1] = Fit("OBJ1      +231100z3859.00N/07630.00W;x", 80);
  s.st.table.StationTxDecay[1] = 120;
  s.st.table.StationTxTime[1] = 86420;
  s.st.settings.MidnightSave = -1;
  s.fake.files.MakeDir("BAKS");
  s.TickAt(86390);
  s.fake.clock.SetLocal(2026, 12, 24, 5);
  HousekeepingTick(s.st);  // its transmission pass sees the new day
  // Each due time becomes its own period counted from midnight: 600, 300 and, for the object, its
  // decay of 120.
  EXPECT_DOUBLE_EQ(s.st.tx.StatusDueTime, 600);
  EXPECT_DOUBLE_EQ(s.st.tx.PositionDueTime, 300);
  EXPECT_FLOAT_EQ(s.st.table.StationTxTime[1], 120);
  EXPECT_TRUE(s.fake.files.Exists("BAKS\\MN261224.BK"));  // the day's backup
}

TEST(Schedule, QueuedReplyGoesOnceWithTheStatusDisplay) {
  ScheduledStation s;
  s.st.tx.PendingPacketText = "?APRS?";
  s.st.tx.PendingPacketFlag = 1;
  ShowTransmitStatus(s.st, std::nullopt);
  // The second display must find the flag cleared, or the packet would go out twice.
  ShowTransmitStatus(s.st, std::nullopt);
  EXPECT_EQ(Count(s.Written(), "?APRS?\r"), 1);
}

TEST(Schedule, NotDigipeatedWarningOncePerTransmission) {
  ScheduledStation s;
  s.st.platform.screen->SetTextRows(43);
  s.st.core.TextRows = 43;
  s.st.tx.LastTncSendTime = 40000;
  s.st.rx.OwnHeardTime = 0;
  // Ten seconds after the send is too early to warn; at 14 seconds, with nothing of its own heard
  // since, the warning comes.
  s.SetNow(40010);
  ShowTransmitStatus(s.st, std::nullopt);
  EXPECT_EQ(s.fake.screen.TextAt(42, 2, 10), "          ");
  s.SetNow(40014);
  ShowTransmitStatus(s.st, std::nullopt);
  EXPECT_EQ(s.fake.screen.TextAt(42, 1, 29), " TAVRO did not see a DIGIpeat");
  // Moving the send time an hour ahead keeps later displays from warning again about the same
  // packet.
  EXPECT_DOUBLE_EQ(s.st.tx.LastTncSendTime, 40014 + 3600);
  // Heard back: no warning; a gateway path is never checked.
  ScheduledStation heard;
  heard.st.tx.LastTncSendTime = 40000;
  heard.st.rx.OwnHeardTime = 40001;
  heard.SetNow(40014);
  ShowTransmitStatus(heard.st, std::nullopt);
  EXPECT_NE(heard.fake.screen.TextAt(42, 1, 29), " TAVRO did not see a DIGIpeat");
}

// The box clears its row: an earlier notice leaves nothing after its text.
TEST(Schedule, NotDigipeatedWarningClearsItsRow) {
  ScheduledStation s;
  s.st.platform.screen->SetTextRows(43);
  s.st.core.TextRows = 43;
  s.fake.screen.Locate(42, 1);
  s.fake.screen.Print(std::string(80, 'O'));
  s.st.tx.LastTncSendTime = 40000;
  s.SetNow(40014);
  ShowTransmitStatus(s.st, std::nullopt);
  EXPECT_EQ(RTrim(s.fake.screen.TextRow(42)), " TAVRO did not see a DIGIpeat of your last packet...");
}

// No digipeater repeats what goes to an APRS-IS server: no check, no warning.
TEST(Schedule, NoDigipeatCheckOnALinkWithoutRadio) {
  ScheduledStation s;
  s.st.platform.screen->SetTextRows(43);
  s.st.core.TextRows = 43;
  s.fake.com[1].reaches_radio = false;
  s.st.tx.LastTncSendTime = 40000;
  s.st.rx.OwnHeardTime = 0;
  s.SetNow(40014);
  ShowTransmitStatus(s.st, std::nullopt);
  EXPECT_NE(s.fake.screen.TextAt(42, 1, 29), " TAVRO did not see a DIGIpeat");
  EXPECT_DOUBLE_EQ(s.st.tx.LastTncSendTime, 40000);
}

TEST(Schedule, SatelliteAutoModeSpeedsUpTheStatus) {
  ScheduledStation s;
  s.st.settings.AutoSpaceMode = -1;
  // A satellite heard five seconds ago cuts the period from 300 to 4 and brings the status within
  // 15 seconds. The heard time then goes to zero, so one reception is used once.
  s.st.rx.SatelliteHeardTime = 39995;
  s.st.tx.StatusPeriod = 300;
  SatelliteAuto(s.st);
  EXPECT_DOUBLE_EQ(s.st.tx.StatusPeriod, 4);
  EXPECT_GE(s.st.tx.StatusDueTime, 40000);
  EXPECT_LT(s.st.tx.StatusDueTime, 40015);
  EXPECT_DOUBLE_EQ(s.st.rx.SatelliteHeardTime, 0);
  s.st.rx.DigipeatSuccess = -1;
  // A digipeat success 1000 seconds old has expired, and the next call withdraws it.
  s.st.rx.DigipeatTime = 39000;
  SatelliteAuto(s.st);
  EXPECT_EQ(s.st.rx.DigipeatSuccess, 0);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(Schedule, TheDeviceRateStartsThePositionDecayAtHalfOfIt) {
  test::TxStation t;
  test::ScriptedAnswers answers;
  answers.Install(t.st);
  // The second answer is the device rate. Half of 181 is held as a whole 90, not 90.5, while the
  // rate itself stays 181.
  answers.answers = {"15", "181"};
  t.SetNow(30000);
  RatesQuestions(t.st);
  EXPECT_DOUBLE_EQ(t.st.tx.PositionPeriod, 90);
  EXPECT_DOUBLE_EQ(t.st.tx.PositionDueTime, 30000);
  EXPECT_DOUBLE_EQ(t.st.tx.DeviceTxRate, 181);
}

}  // namespace
}  // namespace tavro
