#include "ui/menus.h"

#include <cmath>

#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/error_trap.h"
#include "core/main_loop.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "tx/terminal_mode.h"
#include "tx/tx_state.h"
#include "tx/xmt_commands.h"
#include "ui/list_pages.h"
#include "ui/menu_actions.h"
#include "tx/status_lines.h"

namespace tavro {

void ListMenu(Station& st) {
  std::string a = Left(AskMenu(st, "LIST:  DX,  Log,  QVSATTLM,  Resources,  Status,  Telemetry"), 1);
  if (a == "L") {
    ShowLogPage(st);
  } else if (a == "D" || a == "R") {
    ShowNotice(st, "DXlst", 14);
    ShowResourcePage(st);
  } else if (a == "S") {
    ShowStatusPage(st);
  } else if (a == "T") {
    RunAction(st, "TelemetryPage");
  } else if (a == "P") {
    RunAction(st, "SatTelemetryPage");
  }
}

namespace {

void XmtAnswer(Station& st, const std::string& a) {
  if (a == "A") {
    RunAction(st, "XmtAll");
  } else if (a == "B") {
    RunAction(st, "XmtBulletins");
  } else if (a == "C") {
    RunAction(st, "XmtCq");
  } else if (a == "L") {
    RunAction(st, "XmtLastAck");
  } else if (a == "S") {
    RunAction(st, "XmtStatus");
  } else if (a == "P") {
    RunAction(st, "XmtPosition");
  } else if (a == "O") {
    RunAction(st, "XmtObjects");
  } else if (a == "Q") {
    RunAction(st, "XmtQuery");
  } else if (a == "R") {
    RunAction(st, "XmtResources");
  } else if (a == "M") {
    RunAction(st, "XmtMessageLine");
  }
}

}  // namespace

void XmtMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "XMT:  All, Bltns, CQ, LastACK, Msgs, Objects, Posit, Query, Resource, Status"), 1);
  if (a.empty()) return;
  // The rate limit, and every report asked for now while the answer runs.
  if (!StartXmtCommand(st, a)) return;
  XmtAnswer(st, a);
  st.tx.TransmitNow.clear();
}

void PrintMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "PRINT:  All(BMOT), Blns, Msgs, Objects, Status, Traffic, Posits, Wx, None"), 1);
  int pos = a.empty() ? 0 : Instr("BMOSTWP", a);
  if (pos > 0) st.settings.PrintMode ^= 1 << (pos - 1);
  if (a == "A") st.settings.PrintMode = 23;
  if (a == "N") {
    st.settings.PrintMode = 0;
    ClearNotice(st);
  }
  if (HasAction(st, "ModeLine")) RunAction(st, "ModeLine");
}

namespace {

// FILE "Ethrnet": this station's part in the backup shared over a network.
void NetworkBackupRole(Station& st) {
  Settings& s = st.settings;
  std::string role = Left(AskMenu(st, "Master, Slave, or None"), 1);
  if (role == "M" || role == "S") {
    s.LanBackupMode = role;
    s.LanPath = AskWithDefault(st, "Path for NETWORK file (example D:)", s.LanPath);
    AskNumber(st, s.LanInterval, "Enter update periodicity in Seconds");
  } else if (role == "N") {
    s.LanBackupMode = " ";
    s.LanPath.clear();
  }
}

}  // namespace

namespace {

// Stations, messages or tracks heard since the start that a quit without a
// save would lose.
bool QuitLosesData(const Station& st) {
  if (st.hooks.SaveOnQuit) return false;
  return st.table.StationCount > 0 || st.core.HistoryCount > 0 || !Trim(st.table.TrafficLines[1]).empty();
}

bool Confirmed(Station& st, const std::string& question) {
  return UCase(Left(Trim(AskWithDefault(st, question, "N")), 1)) == "Y";
}

// FILE Quit, or Esc in the FILE menu (pressed as often to back out): asks
// first when the quit would lose data, and always for Esc.
void QuitKey(Station& st, bool escape) {
  if (QuitLosesData(st)) {
    if (!Confirmed(st, "Quit WITHOUT saving what was heard?")) return;
  } else if (escape && !Confirmed(st, "Quit TAVRO?")) {
    return;
  }
  // The quit sequence saves and restores the TNC; then the program ends.
  RunQuitSequence(st);
  throw QuitProgram{};
}

}  // namespace

void FileMenu(Station& st) {
  std::string k = AskMenu(st, "FILE:  Appnd, DOS, Ethrnet, Load, New, Print>, Quit(ESC), Replay, Save, sOrt");
  std::string a = Left(k, 1);
  if (a == "A") {
    RunAction(st, "FileAppend");
  } else if (a == "L") {
    RunAction(st, "FileLoad");
  } else if (a == "D") {
    RunAction(st, "FileDosShell");
  } else if (a == "E") {
    NetworkBackupRole(st);
  } else if (a == "N") {
    ClearTables(st);
    ShowStatusPage(st);
  } else if (a == "P") {
    PrintMenu(st);
  } else if (a == "Q" || k == "\x1b") {
    QuitKey(st, k == "\x1b");
  } else if (a == "R") {
    RunAction(st, "FileReplay");
  } else if (a == "S") {
    RunAction(st, "FileSave");
  } else if (a == "O") {
    SortStations(st, false);
    ShowStatusLines(st);
  }
}

void InputMyMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "INPUT MY:  BLTNgroups, I/O,  MSGgroups, Heading,  Posit,  Radar,  Status"), 1);
  Settings& s = st.settings;
  if (a == "B") {
    s.BulletinGroups = AskWithDefault(st, "Enter BULLETIN Groups separated by commas", s.BulletinGroups);
  } else if (a == "M") {
    s.MsgGroups = AskWithDefault(st, "Enter MSG groups separated by commas", s.MsgGroups);
  } else if (a == "I") {
    RunAction(st, "MyIo");
  } else if (a == "H") {
    RunAction(st, "MyHeading");
  } else if (a == "P") {
    RunAction(st, "MyPosition");
  } else if (a == "R") {
    // Asked in miles, kept in degrees of latitude (60 nautical miles each).
    double miles = s.RadarRange * 60;
    AskNumber(st, miles, "Radar range in miles (0 disables)");
    s.RadarRange = miles / 60;
    std::string m = AskWithDefault(st, "Alarm on RADAR stations only (R), ALL (A) or only NEW [ENTER]", "");
    s.RadarMode = m == "R" ? 1 : (m == "A" ? 2 : 0);
  } else if (a == "S") {
    RunAction(st, "MyStatus");
  }
}

void InputMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "INPUT:  AddOBJ, DF, EL-angle, MYdata>, PwrHtGain, Resource, Save-pos, Up-pos"), 1);
  if (a == "A") {
    RunAction(st, "AddObject");
  } else if (a == "D") {
    RunAction(st, "DfReport");
  } else if (a == "P") {
    RunAction(st, "PowerHeightGain");
  } else if (a == "R") {
    RunAction(st, "ResourceLines");
  } else if (a == "S" || a == "U") {
    RunAction(st, "OwnPositionFromCursor");
  } else if (a == "M") {
    InputMyMenu(st);
  }
}

void PathCommand(Station& st) {
  st.core.DisplayMode = "VIA";
  RunAction(st, "DigiHelp");
  RunAction(st, "UnprotoDialog");
}

void OperationsMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "OPERATIONS:  ALARMSclear, COMM, Find, ReplayTrks, ShowALOHA, Unproto"), 1);
  if (a == "A") {
    int slot = st.core.AlarmSlot;
    if (slot >= 0 && slot < static_cast<int>(st.table.StationLine.size()))
      SetChar(st.table.StationLine[static_cast<size_t>(slot)], 10, ' ');
    st.core.AlarmSlot = -1;
  } else if (a == "C") {
    TerminalCommand(st);
  } else if (a == "F") {
    RunAction(st, "FindCommand");
  } else if (a == "P" || a == "Q") {
    ShowNotice(st, "Ping/Query now in XMT menu", 14);
  } else if (a == "R") {
    RunAction(st, "TrackReplay");
  } else if (a == "S") {
    RunAction(st, "ShowAloha");
  } else if (a == "U") {
    PathCommand(st);
  }
}

}  // namespace tavro
