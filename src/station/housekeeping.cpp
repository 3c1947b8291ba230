// The housekeeping tick and the hourly tick of the main loop.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/clock_stamps.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "devices/df_unit.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/zoom.h"
#include "msg/message_rx.h"
#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/msg_state.h"
#include "msg/transmit_due.h"
#include "station/main_loop.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "store/checkpoint.h"
#include "store/history_log.h"
#include "tx/link_state.h"
#include "tx/meteor_scatter.h"
#include "tx/schedule.h"
#include "tx/status_lines.h"
#include "tx/transmit_display.h"
#include "tx/tx_state.h"
#include "ui/aloha.h"
#include "ui/list_pages.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

// Sets the next tick at a random moment within a second of this one.
void RearmTick(Station& st) {
  CoreState& c = st.core;
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  c.NextTickTime = c.Now + fraction(c.Random);
}

void RefreshClock(Station& st) {
  UpdateClock(st);
  // The seed is the clock in milliseconds, so draws after this point depend on when the tick ran.
  st.core.Random.seed(static_cast<unsigned>(std::fabs(st.core.Now) * 1000));
}

void ExchangeLanBackup(Station& st) {
  CoreState& c = st.core;
  const Settings& s = st.settings;
  const std::string mode = Left(s.LanBackupMode, 1);
  // The absolute difference also starts an exchange when the clock has jumped back by more than
  // the interval, instead of waiting for it to catch up.
  if ((mode != "M" && mode != "S") || std::fabs(c.Now - c.LanSyncTime) <= s.LanInterval) return;
  c.LanSyncTime = c.Now;
  const std::string shared = s.LanPath + "\\BACKUP.BK";
  if (mode == "M") {
    SaveBackup(st, shared);
    return;
  }
  // Mode S replaces rather than merges: stations and messages are cleared before the shared file
  // is read, so those held only here are lost.
  ClearTables(st);
  ClearMessages(st);
  ReadBackup(st, shared);
  RedrawMap(st);
}

void NetControlStep(Station& st) {
  CoreState& c = st.core;
  Settings& s = st.settings;
  if (s.NetControl == 0 || c.Now - c.NetControlTime <= s.NetControlInterval) return;
  // NetControl is both switch and cursor: 0 is off, any other value is the row the search starts
  // from. Wrapping to 1 keeps it from switching itself off.
  if (++s.NetControl > st.table.StationCount) s.NetControl = 1;
  for (int i = s.NetControl; i <= st.table.StationCount; ++i) {
    if (CharAt(st.table.StationLine[At(i)], 11) != '*') continue;
    // LastKey reads "X" during the transmission and is emptied after the loop, even when no row
    // was marked.
    st.core.LastKey.assign(1, 'X');
    TransmitObjectNow(st, i);
    break;
  }
  st.core.LastKey.clear();
  c.NetControlTime = c.Now;
}

void CheckHour(Station& st) {
  // The first character of counter row 0 is the hour plus 32, so 14 is stored as code 46.
  // HourlyTick writes the new hour there, which stops it from running again until the hour
  // changes.
  const int counted = Asc(st.table.StationCounters[0]) - 32;
  if (counted != IVal(Mid(st.core.LocalStamp, 3, 2))) HourlyTick(st);
}

void SoundProximityAlarm(Station& st) {
  CoreState& c = st.core;
  if (c.AlarmSlot < 0) return;
  Beep(st, 14);
  // The beep repeats on each tick while the alarm stands; centring the map and the notice happen
  // once per slot.
  if (c.AlarmSlot == c.LastAlarmSlot) return;
  c.LastAlarmSlot = c.AlarmSlot;
  c.CurrentSlot = c.AlarmSlot;
  CentreOnStation(st, c.CurrentSlot);
  ShowNotice(st, "HOOK or hit OPS-ALARMclear to silence ALARM", 14);
}

void ScreenSaver(Station& st) {
  CoreState& c = st.core;
  // Computed before the tests because PresenceMark and AutomaticResort read it later in the tick,
  // also with the screen saver disabled.
  c.IdleSeconds = std::fabs(c.Now - c.LastKeyTime);
  if (c.IdleSeconds <= 300 || !st.settings.ScreenSaverEnabled || !st.platform.screen) return;
  st.platform.screen->Cls();
  WriteAt(st, 1, 1, "ScrnSaved...", 7);
}

// Lower case while the operator pressed a key within the last 600 seconds.
void PresenceMark(Station& st) {
  std::string& own = st.table.StationLine[0];
  // The character functions need an unsigned value; a negative char would be undefined.
  const unsigned char letter = static_cast<unsigned char>(CharAt(own, 26));
  const bool present = st.core.IdleSeconds < 600;
  SetChar(own, 26, static_cast<char>(present ? std::tolower(letter) : std::toupper(letter)));
}

void AutomaticResort(Station& st) {
  CoreState& c = st.core;
  // Columns 4 and 5 of the date are the day, so no sorting takes place on the first of a month.
  if (c.Dozing || c.IdleSeconds <= 9999 || Mid(st.platform.clock->Date(), 4, 2) == "01") return;
  // Restarts the idle count, so the next attempt is another 9999 seconds away even when too few
  // stations made this one stop short.
  c.LastKeyTime = c.Now;
  if (st.table.StationCount <= 16) return;
  SortStations(st, false);
  ShowStatusLines(st);
  // Sorting moves rows, and the old slot number may now name another station.
  c.AlarmSlot = -1;
}

void SaveMonitorLines(Station& st) {
  if (!st.table.MonitorSaveRequest) return;
  // Cleared before writing, so that a request raised during the write survives.
  st.table.MonitorSaveRequest = 0;
  WriteMonitorLog(st);
}

void MeasureChannelLoad(Station& st) {
  if (std::fabs(st.core.Now - st.core.ChannelLoadTime) > 15) ShowChannelLoad(st);
}

// When the next message line goes, while any wait.
std::optional<double> MessagesDue(const Station& st) {
  if (!st.msg.MessagesPending) return std::nullopt;
  return st.msg.NextMessageTime;
}

// The day's backup, once the transmission pass saw a new day begin.
void SaveAtMidnight(Station& st) {
  if (!st.tx.NewDaySeen) return;
  // Cleared even with MidnightSave off; switching it on later in the day then starts no late
  // backup.
  st.tx.NewDaySeen = 0;
  if (!st.settings.MidnightSave) return;
  const std::string date = st.platform.clock->Date();  // MM-DD-YYYY
  // Year, month and day in this order make the file names sort by day.
  SaveBackup(st, "BAKS\\MN" + Mid(date, 9, 2) + Mid(date, 1, 2) + Mid(date, 4, 2) + ".BK");
}

void RestoreFadeTime(Station& st) {
  // Two hours after the last change the fade time goes back to 80 minutes.
  if (std::fabs(st.core.Now - st.map.FadeChangeTime) > 7200) st.map.FadeMinutes = 80;
}

void ShiftCounters(Station& st) {
  StationTable& t = st.table;
  const int hour = IVal(Mid(st.core.LocalStamp, 3, 2));
  // Row 0 gets the hour and every other row a blank at the front, so the same column means the
  // same hour in all of them. The cut to kCounterWidth drops the oldest hour.
  t.StationCounters[0] = Left(Chr(hour + 32) + t.StationCounters[0], StationTable::kCounterWidth);
  for (int i = 1; i <= t.StationCapacity + 2; ++i)
    t.StationCounters[At(i)] = Left(" " + t.StationCounters[At(i)], StationTable::kCounterWidth);
}

void MarkTrafficHour(Station& st) {
  std::vector<std::string>& lines = st.table.TrafficLines;
  int& index = st.table.TrafficIndex;
  const int top = std::min(st.core.MessageCapacity, static_cast<int>(lines.size()) - 1);
  // Column 6 holds the "*" of "TIME * TICK". When the current row or the one before it is such a
  // mark, the new one goes into the next row, otherwise into row 1. Testing index > 0 first
  // protects the read of index - 1.
  const bool after_mark = index > 0 && index <= top &&
                          (CharAt(lines[At(index)], 6) == '*' || CharAt(lines[At(index - 1)], 6) == '*');
  index = after_mark ? index + 1 : 1;
  if (index > top) index = 1;
  const Clock& clock = *st.platform.clock;
  lines[At(index)] = Fit("TIME * TICK:" + clock.Date() + " " + clock.Time(), 80);
}

}  // namespace

void HousekeepingTick(Station& st) {
  CoreState& c = st.core;
  // Read first, because the steps below measure their intervals against Now.
  c.Now = st.platform.clock->Now();
  RearmTick(st);
  RefreshClock(st);
  if (c.Now - c.LastRxTime > 9) st.core.FixWaitingForVtg = 0;
  ExchangeLanBackup(st);
  NetControlStep(st);
  CheckHour(st);
  SoundProximityAlarm(st);
  ScreenSaver(st);
  PresenceMark(st);
  AutomaticResort(st);
  // Runs before SaveAtMidnight, so that a new day it notices is saved in the same tick.
  TransmitDue(st);
  SaveAtMidnight(st);
  CheckpointTick(st);
  ShowTransmitStatus(st, MessagesDue(st));
  ShowLinkState(st);  // a network TNC link that went down or came back
  ReportDroppedLines(st);
  c.HfPauseFactor = st.settings.HfBand ? 2 : 1;
  RepeatLastAck(st);
  SaveMonitorLines(st);
  MeasureChannelLoad(st);
  RestoreFadeTime(st);
  SatelliteAuto(st);
  if (st.settings.MeteorScatterMode && st.settings.TransmitEnabled) MeteorScatterStep(st);
  RefreshTrafficPage(st);
}

void HourlyTick(Station& st) {
  CoreState& c = st.core;
  // A limit of 21 to 38 grows by one each hour and stops at 39; 20 and below stay as set.
  if (c.PathLengthLimit > 20 && c.PathLengthLimit < 39) ++c.PathLengthLimit;
  c.IdCount = 0;
  ShiftCounters(st);
  ExpireDfReport(st);
  MarkTrafficHour(st);
}

}  // namespace tavro
