#include "station/main_loop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "console/queued_rows.h"
#include "core/error_trap.h"
#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "devices/device_state.h"
#include "devices/df_unit.h"
#include "devices/gps_reader.h"
#include "devices/hsp_switch.h"
#include "devices/weather_station.h"
#include "map/cursor.h"
#include "map/weather_window.h"
#include "station/receive_line.h"
#include "store/backup_dialogs.h"
#include "store/checkpoint.h"
#include "store/config_changes.h"
#include "tx/tnc_init.h"
#include "ui/commit.h"
#include "ui/dispatch.h"
#include "ui/row_commands.h"
#include "web/publish.h"
#include "web/web_state.h"

namespace tavro {

namespace {

constexpr double kTickGap = 4.5;
constexpr double kDeferredDelay = 2.3;
constexpr int kTncLineMinimum = 5;
constexpr int kFloodedPort = 160;
constexpr double kDfspPause = 4;
constexpr double kMaxIdle = 1;
constexpr int kUnreadBacklog = 32768;

void ReadNow(Station& st) { st.core.Now = st.platform.clock->Now(); }

SerialChannel* TncPort(Station& st) { return PortChannel(st, st.settings.TncPortName); }
SerialChannel* DevicePort(Station& st) { return PortChannel(st, st.settings.DevicePortName); }

void DiscardWaiting(SerialChannel* channel) {
  const int n = WaitingBytes(channel);
  if (n > 0) channel->Read(n);
}

void RunDeferredUpdate(Station& st) {
  CoreState& c = st.core;
  if (c.DeferredSince == 0 || c.Now - c.DeferredSince <= kDeferredDelay) return;
  PaintQueuedRows(st);
  const int slot = c.DeferredSlot;
  c.DeferredSlot = -1;
  c.DeferredSince = 0;
  c.FixWaitingForVtg = 0;
  CommitUpdate(st, slot, c.DeferredLine);
  RefreshStationRow(st, slot);
}

bool TncPolled(const Settings& s) { return (s.TncPresent || s.ModemMode) && s.Port1Device == "TNC"; }

// Bytes received from the TNC and not yet taken as a line: the port's and
// those the line reader already holds.
int TncBytesWaiting(Station& st) {
  return WaitingBytes(TncPort(st)) + static_cast<int>(st.core.TncRxBuffer.size());
}

// The pass reads the TNC: more than 5 bytes wait, or the reader holds a
// whole line however short.
bool TncLineWaiting(Station& st) {
  return TncPolled(st.settings) && (TncBytesWaiting(st) > kTncLineMinimum || TncLineReady(st));
}

void PollTnc(Station& st) {
  if (TncLineWaiting(st)) PollTncPort(st);
}

// The rows the received lines changed are drawn once a frame. Any other
// step that may draw paints them first, so the screen ends as if each
// line had painted its rows at once.
void PaintFrame(Station& st) {
  if (FrameDue(st)) PaintQueuedRows(st);
}

void PaintBeforeDrawing(Station& st) {
  if (RowsQueued(st)) PaintQueuedRows(st);
}

// The idle wait may not sleep while a whole line is held or new bytes wait
// to be taken in; a held partial line falls due after its quiet time.
double TncIdleLimit(Station& st, double limit) {
  if (!TncPolled(st.settings)) return limit;
  if (TncLineReady(st)) return 0;
  if (WaitingBytes(TncPort(st)) > 0 && TncBytesWaiting(st) > kTncLineMinimum) return 0;
  const double partial = SecondsUntilPartialLine(st);
  if (partial >= 0) limit = std::min(limit, partial + 0.001);
  return limit;
}

void PollMouse(Station& st) {
  CoreState& c = st.core;
  c.KeyIn.clear();
  if (!c.MousePresent) return;
  PaintBeforeDrawing(st);
  MouseToKey(st);
  if (c.KeyIn == "c") {
    c.KeyIn.clear();
    if (st.platform.mouse) st.platform.mouse->SetPosition(320, static_cast<int>(c.VerticalCentre));
  }
}

bool KeyWaiting(Station& st) {
  const CoreState& c = st.core;
  return !c.KeyIn.empty() || !c.QueuedKey.empty() || st.platform.keyboard->Pending();
}

// What a key changes in the settings is noted, so a quit can tell what
// SETUP SAVE has not kept; a message it composed goes to disk at once.
void PollKeyboard(Station& st) {
  if (!KeyWaiting(st)) {
    DispatchKey(st);
    return;
  }
  PaintBeforeDrawing(st);
  const std::vector<std::string> before = SettingsSnapshot(st);
  DispatchKey(st);
  NoteSettingsChanges(st, before);
  KeepNewMessages(st);
}

// A read without a fix ends too; the next comes after the refresh time.
void ReadGps(Station& st) {
  ReadGpsFix(st);
  ReadNow(st);
  st.core.GpsPollTime = st.core.Now;
  HousekeepingTick(st);
}

void PollGps(Station& st) {
  const Settings& s = st.settings;
  if (!s.GpsOff && (s.GpsOnDevicePort || s.HspMode)) PaintBeforeDrawing(st);
  if (s.GpsOnDevicePort && !s.GpsOff) {
    SerialChannel* port = DevicePort(st);
    DiscardWaiting(port);
    if (std::fabs(st.core.Now - st.core.GpsPollTime) > s.DeviceRefreshRate) ReadGps(st);
  } else if (s.HspMode && !s.GpsOff) {
    HspTimer(st);
  }
}

void ReadDevice(Station& st, bool weather, double poll_age) {
  CoreState& c = st.core;
  c.DevicePollTime = c.Now;
  c.CurrentSlot = 0;
  c.WorkLine = st.table.StationLine[0];
  if (weather) {
    ReadWeatherStation(st);
  } else {
    ReadDfUnit(st, 2, poll_age);
  }
  CommitUpdate(st);
  if (weather && c.WxBrowseSlot == 0) ShowWeatherWindow(st, 0);
}

void TakeDsrBearing(Station& st, SerialChannel* tnc, double poll_age) {
  CoreState& c = st.core;
  if (!tnc || !tnc->IsOpen()) return;
  if (!tnc->GetModemStatus().dsr) {
    c.CurrentSlot = 0;
    c.WorkLine = st.table.StationLine[0];
    st.platform.host->Wait(kDfspPause);
    ReadNow(st);
    ReadDfUnit(st, 1, poll_age);
    c.CurrentSlot = 0;
    CommitUpdate(st);
  }
  if (st.devices.df.DfPending && tnc->GetModemStatus().dsr) {
    c.GpsPollTime = 0;
    st.devices.df.DfPending = 0;
  }
}

bool SerialDfUnit(const Settings& s) { return s.DfUnitKind != 0 && s.DfSinglePortMode != 55; }

void PollDevice(Station& st) {
  const Settings& s = st.settings;
  CoreState& c = st.core;
  const double poll_age = std::fabs(c.Now - c.DevicePollTime);
  const bool weather = s.WxStationKind != 0;
  if (weather || s.DfUnitKind != 0 || s.DfSinglePortMode == 55) PaintBeforeDrawing(st);
  if (weather || SerialDfUnit(s)) {
    SerialChannel* port = DevicePort(st);
    const int minimum = weather ? 14 : 1;
    const int waiting = WaitingBytes(port);
    const bool davis = s.WxStationKind < -3;
    if (waiting > kFloodedPort) {
      DiscardWaiting(port);
    } else if ((waiting > minimum || davis) && poll_age > s.DeviceRefreshRate && !s.GpsOff) {
      ReadDevice(st, weather, poll_age);
    }
  } else if (s.DfSinglePortMode == 55) {
    TakeDsrBearing(st, TncPort(st), poll_age);
  }
}

// One step of a pass under the trap: a failed step is left and the pass
// goes on with the next one.
void Step(Station& st, void (*step)(Station&)) {
  RunTrapped(st, [&] {
    ReadNow(st);
    step(st);
  });
}

void Housekeeping(Station& st) {
  if (std::fabs(st.core.Now - st.core.NextTickTime) <= kTickGap) return;
  PaintBeforeDrawing(st);
  HousekeepingTick(st);
}

// A browser's message and the published picture see the rows painted.
void TakeWebInput(Station& st) {
  if (st.web.exchange) PaintBeforeDrawing(st);
  TakeWebCommands(st);
}

}  // namespace

void ReadGpsFix(Station& st) {
  const double end = BeginGpsFix(st);
  while (std::optional<std::string> line = NextGpsSentence(st, end)) {
    if (!line->empty() && TakeGpsSentence(st, std::move(*line))) CommitUpdate(st);
  }
  st.core.Now = st.platform.clock->Now();
}

void MainLoopPass(Station& st) {
  st.core.LastError = 0;
  Step(st, Housekeeping);
  Step(st, RunDeferredUpdate);
  Step(st, PollTnc);
  Step(st, PaintFrame);
  Step(st, PollMouse);
  Step(st, PollKeyboard);
  Step(st, TakeWebInput);
  Step(st, PollGps);
  Step(st, PollDevice);
  Step(st, PublishWebView);
}

// Every open port takes in what arrived, so bytes already seen do not end
// the next idle wait at once; a backlog that nothing reads is dropped, as a
// serial driver drops what overflows its buffer. The TNC's bytes go to the
// line reader, which drops only whole lines and counts them.
void AbsorbUnreadInput(Station& st) {
  SerialChannel* tnc = TncPolled(st.settings) ? TncPort(st) : nullptr;
  if (tnc) PullTncBytes(st);
  for (size_t n = 1; n <= 4; ++n) {
    SerialChannel* channel = st.platform.com[n];
    if (channel != tnc && WaitingBytes(channel) > kUnreadBacklog) DiscardWaiting(channel);
  }
}

double IdleLimit(Station& st) {
  AbsorbUnreadInput(st);
  const CoreState& c = st.core;
  const Settings& s = st.settings;
  // Lines that came together are taken one a pass, without a pause.
  double limit = TncIdleLimit(st, kMaxIdle);
  if (limit <= 0) return 0;
  // A time already past was served by the pass, or waits for bytes that
  // end the idle wait by themselves.
  auto soon = [&](double due) {
    if (due > c.Now) limit = std::min(limit, due - c.Now);
  };
  soon(c.NextTickTime + kTickGap + 0.01);
  if (c.DeferredSince != 0) soon(c.DeferredSince + kDeferredDelay + 0.01);
  const double frame = SecondsUntilFrame(st);
  if (frame >= 0) limit = std::min(limit, frame);
  if (s.GpsOnDevicePort && !s.GpsOff) soon(c.GpsPollTime + s.DeviceRefreshRate + 0.01);
  if (s.WxStationKind != 0 || s.DfUnitKind != 0) soon(c.DevicePollTime + s.DeviceRefreshRate + 0.01);
  return limit;
}

void MainLoop(Station& st, const std::function<bool()>& stop) {
  Host& host = *st.platform.host;
  for (;;) {
    try {
      for (;;) {
        if (host.QuitRequested() || (stop && stop())) return PaintQueuedRows(st);
        MainLoopPass(st);
        RunTrapped(st, [&] {
          ReadNow(st);
          const LoopIdleMark web_commands_end_it(st);
          host.Idle(IdleLimit(st));
        });
      }
    } catch (const RestartMainLoop&) {
      st.core.FileName = "COMM";
    } catch (const EndOfRun&) {
      return PaintQueuedRows(st);
    }
  }
}

void RunQuitSequence(Station& st) {
  SaveSettingsOnQuit(st);
  SaveOnQuit(st);
  RestoreTnc(st);
}

}  // namespace tavro
