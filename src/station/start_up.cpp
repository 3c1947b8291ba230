#include "station/start_up.h"

#include "core/error_trap.h"
#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "map/cursor.h"
#include "map/map_list.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "platform/error.h"
#include "store/backup_read.h"
#include "store/config.h"
#include "store/config_changes.h"
#include "store/store_state.h"
#include "tx/port_setup.h"

namespace tavro {

namespace {

// Each step runs under the trap: a failed one is left and the next follows.
void Call(Station& st, void (*step)(Station&)) {
  RunTrapped(st, [&] { step(st); });
}

// A display request under one of the start-up probes.
void Probe(Station& st, StartUpProbe probe, const std::function<void()>& request) {
  st.core.ActiveProbe = probe;
  RunTrapped(st, request);
  st.core.ActiveProbe = kNoProbe;
}

void SizeTables(Station& st) {
  st.core.VersionCode = kVersionCode;
  st.table.StationCapacity = 306;
  st.table.StatusCapacity = 177;
  st.core.MessageCapacity = 40;
  st.table.Create();
  st.core.HistoryBuffer.assign(161, Space(80));
  st.core.HistoryCount = 0;
}

void UseMode8Geometry(CoreState& c) {
  c.VerticalCentre = 100;
  c.VerticalScale = 0.5714286;
  c.RowHeight = 8;
}

void SetUpScreen(Station& st) {
  CoreState& c = st.core;
  Screen& screen = *st.platform.screen;
  screen.Cls();
  st.core.DisplayMode = "OTHR";
  c.TextRows = 43;
  c.AltTextRows = 25;
  c.ScreenMode = 9;
  c.VerticalCentre = 175;
  c.VerticalScale = 1;
  c.RowHeight = 14;
  Probe(st, kProbeMode9, [&] { screen.SetMode(9); });
  if (c.ScreenMode != 9) {
    UseMode8Geometry(c);
    Probe(st, kProbeMode8, [&] { screen.SetMode(8); });
    if (c.ScreenMode == 2) RunTrapped(st, [&] { screen.SetMode(2); });
  }
  Probe(st, kProbeTextRows, [&] { screen.SetTextRows(43); });
  if (c.TextRows == 43) c.RowHeight = 8;  // the 8-pixel cells of 43 rows, as the row toggle sets it
  c.TwoPages = -1;
  Probe(st, kProbeSecondPage, [&] { screen.SetPages(1, 1); });
  screen.SetPages(0, 0);
}

void SetUpMouseAndMap(Station& st) {
  Mouse* mouse = st.platform.mouse;
  st.core.MousePresent = mouse && mouse->Reset() ? -1 : 0;
  Call(st, CaptureCursorSprite);
}

// True when the first-time dialog ran for a missing file, whose answers
// are then written as soon as the table is sized.
bool LoadConfiguration(Station& st) {
  CoreState& c = st.core;
  Call(st, LoadDefaults);  // also decides LoadBackup from the command line
  st.map.PanDivisor = 1;
  st.map.MapLock = -1;
  c.LastError = 0;
  Call(st, LoadConfig);
  const bool missing = c.LastError == errc::kFileNotFound;
  if (c.LastError != 0) {
    Call(st, FirstRunSetup);
    c.LastError = 0;
  }
  if (st.map.MapCenterLat == 0 && st.map.MapCenterLon == 0) {
    c.NoHomePosition = -1;
    c.LoadBackup = 0;
  }
  return missing;
}

// A larger station table, asked for on the command line or kept in the
// configuration, is made before the backup fills it.
void SizeStationTable(Station& st) {
  const StationTable& t = st.table;
  int rows = StationTable::kDefaultCapacity;
  if (t.RequestedCapacity > 0) {
    rows = t.RequestedCapacity;
  } else if (t.ConfiguredCapacity > 0) {
    rows = t.ConfiguredCapacity;
  }
  ResizeStations(st, rows);
}

// The file keeps the first-time answers and a table size given on the
// command line; a file whose lines could not all be read is not written
// over (SETUP SAVE does that, once the operator has seen which).
void KeepConfiguration(Station& st, bool first_run) {
  const StationTable& t = st.table;
  const int configured = t.ConfiguredCapacity > 0 ? t.ConfiguredCapacity : StationTable::kDefaultCapacity;
  const bool resized = t.RequestedCapacity > 0 && t.RequestedCapacity != configured;
  const bool cut_short = first_run && st.platform.host->QuitRequested();
  if (first_run && !cut_short) {
    WriteConfigFile(st);
  } else if (resized && !first_run && st.store.KeptDefaultsNotice.empty()) {
    WriteConfigFile(st);
  }
  SettingsSaved(st);
  if (cut_short) st.store.FirstRunUnsaved = -1;
}

void LoadMapsAndBackup(Station& st) {
  CoreState& c = st.core;
  Call(st, LoadMapList);
  st.map.BorderRange = st.map.MapRange;
  if (c.LoadBackup) {
    RunTrapped(st, [&] { ReadBackup(st, "BACKUP.BK"); });
    c.MapPageStale = -1;
  }
  if (st.settings.WxStationKind != 0) SetMid(st.table.StationLine[0], 38, "No WX data");
  if (st.core.DisplayMode == "READ") Call(st, RedrawMap);
}

void OpenPortsAndDrain(Station& st) {
  st.core.HookedSlot = -1;
  Call(st, OpenPorts);
  if (!st.settings.TncPresent) return;
  SerialChannel* tnc = PortChannel(st, st.settings.TncPortName);
  if (tnc && !tnc->TakesCommandsAtOnce()) st.platform.host->Wait(0.02);
  // The TNC's answers to the set-up go; packets heard meanwhile stay to be decoded.
  PullTncBytes(st);
  KeepPacketLines(st.core.TncRxBuffer);
}

}  // namespace

void StartUp(Station& st) {
  CoreState& c = st.core;
  c.Now = st.platform.clock->Now();
  SizeTables(st);
  // A failure that goes to the error box restarts the main loop, which ends
  // the start-up where it stands.
  try {
    SetUpScreen(st);
    SetUpMouseAndMap(st);
    const bool first_run = LoadConfiguration(st);
    SizeStationTable(st);
    RunTrapped(st, [&] { KeepConfiguration(st, first_run); });
    LoadMapsAndBackup(st);
    RunTrapped(st, [&] { OpenPortsAndDrain(st); });
    if (!st.settings.NoMapAtStart) Call(st, RedrawMap);
  } catch (const RestartMainLoop&) {
  }
  c.Now = st.platform.clock->Now();
  c.LastKeyTime = c.Now;
  if (Left(st.settings.LanBackupMode, 1) == "M") c.LanSyncTime = c.Now;
  c.FileName = "COMM";
}

}  // namespace tavro
