// Start-up defaults, the first-time dialog, saving and the SETUP OTHER
// answers of the configuration.
#include <algorithm>

#include "console/prompts.h"
#include "core/clock_stamps.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "map/symbols.h"
#include "platform/error.h"
#include "rx/rx_state.h"
#include "store/config.h"
#include "store/config_changes.h"
#include "store/item_reader.h"
#include "store/store_state.h"
#include "tx/port_setup.h"
#include "tx/status_lines.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

void SetConfigName(Station& st, const std::string& extension) {
  st.store.ConfigExtension = extension;
  st.store.CfigName = "CFIG860." + extension;
}

void ApplyBuiltInValues(Station& st) {
  st.tx.VhfAlias.clear();
  st.tx.HfAlias = "ECHO";
  st.settings.Port1Device = "TNC";
  st.tx.StatusPeriod = 300;
  st.tx.PositionPeriod = 30;
  st.table.StationTxDecay[1] = 8;
  st.settings.PosFilter = 0;
  st.map.LabelColour = 1;
  st.rx.AprsOnlyFilter = -1;
  st.settings.TransmitEnabled = -1;
  st.tx.UplinksEnabled = -1;
  st.tx.PathSetting = st.tx.TncPathSet = " VIA WIDE,WIDE";
  st.settings.HfBand = 0;
  st.core.WxBrowseSlot = -1;
  st.core.HookedSlot = -1;
  st.settings.SpecialMode = 0;
  st.settings.DeadReckoning = -1;
  st.settings.PlotSetting = 9;
  st.core.PathLengthLimit = 39;
  st.settings.NoticeRow = 15;
  st.settings.NoticeCol = 0;
  st.core.AlarmSlot = -1;
  st.settings.DeviceRefreshRate = 30;
  st.tx.DeviceTxRate = 540;
  st.settings.LogEnabled = 0;
  st.tx.MaxPacketInterval = 1800;
  const double limits[6] = {999, -99, 99, 999, 0, 1024};
  std::copy(limits, limits + 6, st.settings.WxAlarmLimits);
  st.tx.PendingPacketText = "?APRS?";
  st.settings.CwSpeed = 20;
  st.table.LastLoggedLine.clear();
  st.settings.MsgGroups = "ALL, CQ, QST, DOS";
}

std::string Ask(Station& st, const std::string& prompt, const std::string& fallback) {
  return AskWithDefault(st, prompt, fallback);
}

void Notice(Station& st, const std::string& text, int colour) { ShowNotice(st, text, colour); }

// An answer to a number prompt: a blank answer or one that is not a number
// in [lo, hi] leaves the setting as it was.
template <typename T>
void AskNumberInto(Station& st, const std::string& prompt, T& setting, double lo, double hi) {
  const std::string v = Trim(Ask(st, prompt, NumText(setting)));
  if (v.empty() || !IsPlainNumber(v)) return;
  const double n = Val(v);
  if (n >= lo && n <= hi) setting = static_cast<T>(n);
}

}  // namespace

void ApplyCommandLine(Station& st, std::string_view command_line) {
  int slash = Instr(command_line, "/");
  if (slash == 0) return;
  std::string after = Mid(command_line, slash + 1);
  if (UCase(after) == "N") {
    st.core.LoadBackup = 0;
    return;
  }
  std::string extension = Left(after, 3);
  int blank = Instr(extension, " ");
  if (blank > 0) extension = Left(extension, blank - 1);
  // The extension names a file in the working directory: no path characters.
  if (extension.empty() || extension.find_first_of("\\/:.") != std::string::npos) return;
  SetConfigName(st, extension);
}

void LoadDefaults(Station& st) {
  for (int i = 0; i < 20 && st.platform.keyboard->Pending(); ++i) st.platform.keyboard->Poll();
  st.table.StationCounters.Fill(Space(23));
  SetConfigName(st, "APZ");
  st.core.LoadBackup = -1;
  ApplyCommandLine(st, st.store.CommandLine);
  st.map.MapListExtension = "APZ";
  ApplyBuiltInValues(st);
  Notice(st, " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**", 12);
  LoadOverlayGlyphs(st);
}

// The file has some 47 short lines; anything past this is no setting, and
// a huge file in its place is not held whole.
constexpr size_t kConfigFileBytes = 1 << 16;

void LoadConfig(Station& st) {
  std::string text;
  st.core.FileName = st.store.CfigName;
  bool read = RunTrapped(st, [&] { text = st.platform.files->ReadUpTo(st.store.CfigName, kConfigFileBytes); });
  if (!read) {
    // A FIFO or device in the file's place is not read (nor waited on).
    if (st.core.LastError == errc::kBadFileName)
      st.store.KeptDefaultsNotice = st.store.CfigName + " is not a regular file: every setting kept its default";
    return;
  }
  const bool cut = text.size() > kConfigFileBytes;
  if (cut) text.resize(kConfigFileBytes);
  st.store.KeptDefaultsNotice = KeptDefaultsText(st.store.CfigName, ReadConfigText(st, text));
  if (cut && st.store.KeptDefaultsNotice.empty())
    st.store.KeptDefaultsNotice = st.store.CfigName + " is over 64 KiB: only its first 64 KiB were read";
  if (!st.store.KeptDefaultsNotice.empty()) Notice(st, " " + st.store.KeptDefaultsNotice, 12);
  UpdateClock(st);
  SetMid(st.table.StationLine[0], 11, "@" + st.core.UtcStamp);
  LinePosition own = ParseLinePosition(st.table.StationLine[0]);
  st.core.OwnLat = own.lat;
  st.core.OwnLon = own.lon;
}

namespace {

// The dialog runs on a station that already has a call (SETUP Config).
bool Configured(const Station& st) { return !Trim(Left(st.table.StationLine[0], 9)).empty(); }

std::string AskCall(Station& st, const std::string& fallback) {
  std::string call;
  do {
    call = UCase(Trim(Ask(st, "Radio CALLSIGN", fallback)));
    // A program told to end takes the default rather than asking for ever.
    if (call.size() < 3 && st.platform.host->QuitRequested()) call = fallback;
  } while (call.size() < 3);
  return CallKey(call);
}

// Each answer defaults to what is set now; a first run starts from
// Eastern time on a local clock.
void AskClock(Station& st, bool configured) {
  Settings& s = st.settings;
  if (!configured) {
    s.TimeZone = -5;
    s.ClockIsUtc = 0;
  }
  // Kept in the configuration only: the system always knows the true UTC,
  // so the stamps never depend on this answer; zone and summer time make
  // the local stamps.
  // The prompt shows the default in brackets itself.
  const std::string clock = Ask(st, "PC clock in (Z)ulu or (L)ocal?", s.ClockIsUtc ? "Z" : "L");
  s.ClockIsUtc = UCase(Left(clock, 1)) == "Z" ? -1 : 0;
  AskNumberInto(st, "Time Zone (-5 if EST, -8 if PST etc)", s.TimeZone, -24, 24);
  const std::string dst = Ask(st, "Daylight Savings (y/N)", s.DstFlag ? "Y" : "N");
  s.DstFlag = UCase(Left(dst, 1)) == "Y" ? -1 : 0;
}

// A new station: no position yet, the map at the first-run centre.
void StartNewStation(Station& st, const std::string& own_call) {
  st.table.StationLine[0] = Fit(own_call + " @" + st.core.UtcStamp + "0000.00N/00000.00W/PHG5230", 80);
  st.table.StatusLines[0] =
      Fit(Left(st.table.StationLine[0], 10) + st.core.StatusStamp + ">" + st.core.UtcStamp + "NONE", 80);
  st.map.MapCenterLon = 76.48;
  st.map.MapCenterLat = 38.98;
  st.map.MapRange = 1;
}

// A configured station keeps its position, status text and map; only the
// call may change.
void RenameStation(Station& st, const std::string& own_call) {
  SetMid(st.table.StationLine[0], 1, own_call);
  SetMid(st.table.StationLine[0], 11, "@" + st.core.UtcStamp);
  SetMid(st.table.StatusLines[0], 1, own_call);
}

}  // namespace

void FirstRunSetup(Station& st) {
  const bool configured = Configured(st);
  if (!configured) {
    st.settings.OwnerText = "xx\\Name:  Your name\\Addr:  Your addr\\City:  Your city state zip\\Phone: Your phone\\";
    st.settings.SpecialCalls = Settings().SpecialCalls;
  }
  Notice(st, "", 14);
  const std::string own_call = AskCall(st, configured ? RTrim(Left(st.table.StationLine[0], 9)) : "NOCALL");
  if (!configured) {
    st.settings.TncBaud = 9600;
    st.settings.Port1Device = "TNC";
    st.tx.DeviceBaud = 4800;
  }
  PortSetupDialog(st);
  AskClock(st, configured);
  UpdateClock(st);
  st.core.DisplayMode = " MP";
  if (configured) {
    RenameStation(st, own_call);
  } else {
    StartNewStation(st, own_call);
  }
  st.tx.FirstRunMarker = -1;
  st.tx.PendingPacketFlag = 1;
}

void SaveConfig(Station& st) {
  Screen& screen = *st.platform.screen;
  int rows = st.core.TextRows;
  screen.SetColour(14);
  screen.Locate(rows - 1, 1);
  screen.Print(" You may specify a 3 char extension to your CFIG filename so that when you");
  screen.Locate(rows, 1);
  screen.Print(" invoke TAVRO from DOS, you can use a /XXX switch to choose your CFIG file.");
  int top = (rows - 2) * screen.CellHeight();
  screen.Box(0, top, 639, std::min(screen.Height() - 1, top + 2 * screen.CellHeight()), 14);
  std::string answer = Ask(st, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc)", "APZ");
  if (Left(answer, 1) == "/") answer = Mid(answer, 2);
  std::string extension = Fit(answer, 3);
  // Keep the file inside the working directory whatever was typed.
  for (char& c : extension)
    if (c == '\\' || c == '/' || c == ':' || c == '.') c = '_';
  SetConfigName(st, extension);
  Notice(st, " Saving Config", 14);
  if (WriteConfigFile(st)) SettingsSaved(st);
  // The notice lasts as long as the save; a failed one leaves the trap's
  // mark in the status box.
  ClearNotice(st);
  ShowStatusLines(st);
}

bool WriteConfigFile(Station& st) {
  st.core.FileName = st.store.CfigName;
  return RunTrapped(st, [&] { st.platform.files->Write(st.store.CfigName, ConfigText(st)); });
}

void SetupOther(Station& st, const std::string& answer) {
  std::string key = UCase(Left(answer, 1));
  Settings& s = st.settings;
  if (key == "A") {
    AskNumberInto(st, "Avg gnd level above sea level (FT)", s.GroundElevation, -1e6, 1e6);
  } else if (key == "B") {
    Toggle(s.BeepsOff);
  } else if (key == "C") {
    AskNumberInto(st, "Save the backup every how many minutes (0 = only at quit)", st.store.CheckpointMinutes, 0,
                  kMaxCheckpointMinutes);
  } else if (key == "D") {
    Toggle(s.DstFlag);
  } else if (key == "G") {
    Toggle(st.settings.GameMode);
  } else if (key == "L") {
    Toggle(s.OperatorLock);
  } else if (key == "M") {
    Toggle(s.MidnightSave);
  } else if (key == "R") {
    Toggle(s.RedrawEnabled);
    AskNumberInto(st, "Enter Re-draw period in seconds", s.RedrawPeriod, 0, 86400);
  } else if (key == "S") {
    Toggle(s.ScreenSaverEnabled);
  } else if (key == "V") {
    Toggle(st.rx.VicinityOff);
  } else if (key == "Z") {
    AskNumberInto(st, "Enter new time zone (-5 = EST)", s.TimeZone, -24, 24);
  } else if (key == "E") {
    int mode = IVal(Ask(st, "CRASH TEST other BASIC screen modes (2,8,9,?), ENTER to abort", ""));
    if (mode == 2 || mode == 8 || mode == 9) {
      RunTrapped(st, [&] { st.platform.screen->SetMode(mode); });
      st.core.TextRows = 25;
      RunTrapped(st, [&] { st.platform.screen->SetTextRows(25); });
    }
  }
  ShowStatusLines(st);
}

}  // namespace tavro
