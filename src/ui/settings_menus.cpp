// CONTROLS, SETUP, JUST and MAPS: the menus that mostly change settings.
#include <cmath>

#include "console/prompts.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/gps_menus.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/symbol_names.h"
#include "rx/rx_state.h"
#include "store/config.h"
#include "tx/port_setup.h"
#include "tx/status_lines.h"
#include "tx/tnc_init.h"
#include "tx/tx_state.h"
#include "tx/xmt_commands.h"
#include "ui/list_pages.h"
#include "ui/maps_menu.h"
#include "ui/menus.h"
#include "ui/ui_state.h"

namespace tavro {

void BandsMenu(Station& st) {
  std::string a = Left(AskMenu(st, "BANDS:  2PORT,  HF,  VHF"), 1);
  std::string& path = st.tx.PathSetting;
  const std::string before = path;
  if (a == "2") {
    Toggle(st.settings.DualPortSend);
  } else if (a == "H") {
    st.settings.HfBand = -1;
    if (Mid(path, 6, 5) == "RELAY") path.clear();
  } else if (a == "V") {
    st.settings.HfBand = 0;
    if (path.empty()) path = " VIA RELAY";
  }
  bool changed = path != before || st.tx.DualBandMode != 0 || st.settings.TncType == -1;
  if ((a == "H" || a == "V") && changed) InitialiseTnc(st, 0);
}

void CwMenu(Station& st) {
  std::string a = Left(AskMenu(st, "CW COMMANDS:  Enable,  Disable,   Setspeed, Test"), 1);
  if (a == "E") {
    st.settings.CwAnnounce = -1;
  } else if (a == "D") {
    st.settings.CwAnnounce = 0;
  } else if (a == "S") {
    AskNumber(st, st.settings.CwSpeed, "Speed in WPM");
  } else if (a == "T") {
    SendCw(st, "test de " + RTrim(Left(st.table.StationLine[0], 9)));
  }
}

void FiltersMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "FILTERS:  Fade-gray, HFgate, Ignore, Junk, Limit, PosFltr, Other/APRS, WayPTS"), 1);
  if (a == "F") {
    AskNumber(st, st.map.FadeMinutes, "Enter Fade time (80 minutes is standard)");
    st.map.FadeChangeTime = st.core.Now;
  } else if (a == "L") {
    double v = st.core.PathLengthLimit;
    AskNumber(st, v, "LIMIT Digi Path length (4 to 62, but 21-40 Auto-adjusts))");
    st.core.PathLengthLimit = v;
  } else if (a == "J") {
    Toggle(st.settings.JunkFilter);
    if (st.settings.JunkFilter)
      ShowNotice(st, "The JUNK filter will slow packet processing.  May be a problem on slow PC's...", 14);
  } else if (a == "H") {
    Toggle(st.rx.HfGateFilter);
  } else if (a == "I") {
    Toggle(st.settings.IgnoreUnplotted);
  } else if (a == "P") {
    Toggle(st.settings.PosFilter);
  } else if (a == "O" || a == "A") {
    Toggle(st.rx.AprsOnlyFilter);
  } else if (a == "W") {
    Toggle(st.settings.WaypointsFilter);
  }
}

std::string ControlsMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "CONTROLS:  Bands>, Cw, DR, Filters>, Metric, Log, Xmt, Uplnks, War!"), 1);
  if (a == "B") BandsMenu(st);
  else if (a == "C") CwMenu(st);
  else if (a == "D") Toggle(st.settings.DeadReckoning);
  else if (a == "F") FiltersMenu(st);
  else if (a == "M") Toggle(st.map.Metric);
  else if (a == "L") Toggle(st.settings.LogEnabled);
  else if (a == "X") Toggle(st.settings.TransmitEnabled);
  else if (a == "U") Toggle(st.tx.UplinksEnabled);
  else if (a == "W") Toggle(st.map.WarMode);
  if (!a.empty()) ShowStatusLines(st);
  return a;
}

void SetupOtherMenu(Station& st) {
  std::string a =
      Left(AskMenu(st, "OTHER: AGL, Beeps, Chkpt, DST, Game, Lock, MidniteSav, Redraw, SSavr, Vcnty, Zone"), 1);
  if (!a.empty()) SetupOther(st, a);
}

namespace {

void SetupGpsMenu(Station& st) {
  std::string a = Left(AskMenu(st, "GPS:  DGPS, Modes>, Off/On-GPS, Plot, Timesync, Waypoints"), 1);
  if (a == "O") {
    Toggle(st.settings.GpsOff);
  } else if (a == "M") {
    std::string m = Left(AskMenu(st, "GPS MODES:   BothGGA/RMC, ESP, GGA, HSP, Klynas, My$, NMEAlog, RMC, SPM"), 1);
    if (!m.empty()) GpsModesAnswer(st, m[0]);
  } else if (!a.empty()) {
    GpsMenuAnswer(st, a[0]);
  }
}

void SetupDfMenu(Station& st) {
  std::string a = Left(AskMenu(st, "DF SETUP:   DFSP,  J-dfJr,  MAGvar"), 1);
  int& mode = st.settings.DfSinglePortMode;
  if (a == "D") {
    mode = mode == 55 ? 0 : 55;
  } else if (a == "J") {
    mode = mode == 66 ? 0 : 66;
  } else if (a == "M") {
    AskNumber(st, st.settings.MagVar, "Enter mag-var in degrees for DF beam headings (W is -)");
    st.settings.MagVar = std::trunc(st.settings.MagVar);
  }
}

// Each answer switches a mode; the TNC then gets its mode-dependent
// commands again (the destination may have changed).
void ModesMenu(Station& st) {
  const std::string a = Left(AskMenu(st, "MODES:  Autospace, altNet, Master, OutNEWgga, Special, WayPTS, ZipLan"), 1);
  if (a == "A") {
    Toggle(st.settings.AutoSpaceMode);
  } else if (a == "N") {
    st.settings.AltNetAddress = UCase(Trim(AskWithDefault(st, "Enter AltNet TO address", st.settings.AltNetAddress)));
  } else if (a == "M") {
    st.rx.MasterRelayTag = st.rx.MasterRelayTag.empty() ? ",ZDIGI" : "";
  } else if (a == "O") {
    Toggle(st.settings.GpsOutAll);
  } else if (a == "S") {
    Toggle(st.settings.SpecialMode);
    if (st.settings.SpecialMode) st.rx.AprsOnlyFilter = -1;
  } else if (a == "W") {
    Toggle(st.devices.gps.WaypointInput);
  } else if (a == "Z") {
    Toggle(st.tx.ZipLanMode);
  } else {
    return;
  }
  InitialiseTnc(st, 0);
}

}  // namespace

std::string SetupMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "SETUP:  Config, DF>, Formats>, GPS>, Modes>, Other>, Ports, Rates, SAVE, TNC"), 1);
  if (a == "C") {
    FirstRunSetup(st);
    OpenPorts(st);
  } else if (a == "D") {
    SetupDfMenu(st);
  } else if (a == "F") {
    const std::string f =
        Left(AskMenu(st, "FORMATS:  3rdParty, Compressed, Decimal, Grid-Square, [GG##gg], Mscatter, NORMAL, Space"), 1);
    if (!f.empty()) FormatsAnswer(st, f[0]);
  } else if (a == "G") {
    SetupGpsMenu(st);
  } else if (a == "M") {
    ModesMenu(st);
  } else if (a == "O") {
    SetupOtherMenu(st);
  } else if (a == "P") {
    PortSetupDialog(st);
    OpenPorts(st);
  } else if (a == "R") {
    RatesQuestions(st);
  } else if (a == "S") {
    return "SAVE";
  } else if (a == "T") {
    InitialiseTnc(st, 100);
  }
  if (!a.empty()) ShowStatusLines(st);
  return a;
}

namespace {

// The display filter a JUST answer selects; "" when the answer selects none.
std::string JustFilterOf(Station& st, const std::string& a) {
  if (a == "O") return "obj";
  if (a == "I") {
    st.core.LastKey = "*";
    st.map.IconsMode = -1;
    return "";
  }
  if (a == "S") return "spcl";
  if (a == "1") {
    return ChooseSymbol(st).value_or("");
  }
  if (a.size() == 1 && Instr("ADHMNVW", a) > 0) return "Do" + a;
  return "";
}

}  // namespace

void JustMenu(Station& st) {
  if (st.core.DisplayMode == "POD") {
    std::string f = AskWithDefault(st, "Enter Search String", "");
    ShowDigiPage(st, f);
    return;
  }
  const std::string menu = "JUST: 1sym, Active, Digis, HF,Icons, Mobles, Objs, Print, Spcl, VHF, WX";
  std::string a = Left(AskMenu(st, menu), 1);
  std::string target;
  if (a == "P") {
    target = AskWithDefault(st, "Print to <filename> or", "LPT1");
    st.core.FileName = target;
    a = Left(AskMenu(st, menu), 1);
  }
  if (a.empty()) return;
  st.map.IconsMode = 0;
  st.ui.JustFilter = JustFilterOf(st, a);
  st.map.DisplayFilter = st.ui.JustFilter;
  if (st.core.DisplayMode == "POH") {
    ShowHeardPage(st, st.ui.JustFilter);
  } else if (Left(st.core.DisplayMode, 3) == "POS" || !target.empty()) {
    ShowSelectedPage(st, target);
  } else {
    RedrawMap(st);
  }
}

void MapsMenuKey(Station& st) {
  std::string a = AskMenu(st, "MAPS:  Config, Features, Lock, Mrkrs, Overlays, Plots, Show, Up,Dn,Home, <^>");
  if (a.empty()) return;
  st.core.DisplayMode = " MP";
  CarryOutRedrawAction(st, MapsMenu(st, a));
}

}  // namespace tavro
