/*
 * Asks the questions of the LIST, XMT, PRINT, FILE, INPUT and OPERATIONS menus and starts the work
 * chosen. Each menu takes the first letter of the answer and calls the matching function, or
 * changes st.settings directly. An answer that matches no branch leaves the menu without effect.
 * Quitting is different: it throws EndOfRun, so no code after the menu call runs.
 */
#include "ui/menus.h"

#include <cmath>

#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_select.h"
#include "map/track_replay.h"
#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/msg_state.h"
#include "msg/transmit_due.h"
#include "store/backup_dialogs.h"
#include "tx/own_reports.h"
#include "tx/query_reply.h"
#include "tx/schedule.h"
#include "tx/status_lines.h"
#include "tx/terminal_mode.h"
#include "tx/tnc_path.h"
#include "tx/transmit_display.h"
#include "tx/tx_state.h"
#include "tx/xmt_commands.h"
#include "ui/aloha.h"
#include "ui/dos_shell.h"
#include "ui/find_command.h"
#include "ui/help_viewer.h"
#include "ui/list_pages.h"
#include "ui/message_entry.h"
#include "ui/message_pages.h"
#include "ui/object_entry.h"
#include "ui/own_data_entry.h"

namespace tavro {

// DX and Resources open the same page. P is accepted too, though the prompt does not list it, and
// shows telemetry with 2 in place of 1.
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
    ShowTelemetry(st, 1);
  } else if (a == "P") {
    ShowTelemetry(st, 2);
  }
}

namespace {

// The timed reports go through AsTransmitNow, which is handed the function to run; the other
// answers call their sender directly.
void XmtAnswer(Station& st, const std::string& a) {
  if (a == "A") {
    AsTransmitNow(st, TransmitDue);
  } else if (a == "B") {
    TransmitMessages(st, "B", true);
  } else if (a == "C") {
    SendCq(st);
  } else if (a == "L") {
    st.msg.LastAckCounter = 31;  // past the repeat limit: the last ack goes at the next tick
  } else if (a == "S") {
    AsTransmitNow(st, TransmitStatus);
  } else if (a == "P") {
    AsTransmitNow(st, TransmitPosition);
  } else if (a == "O") {
    AsTransmitNow(st, TransmitObjects);
  } else if (a == "Q") {
    QueryCommand(st);
  } else if (a == "R") {
    SendResourceLine(st, false);
  } else if (a == "M") {
    XmtMessageLine(st);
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
  // Cleared once the answer is done, so that the request does not carry over to later reports.
  st.tx.TransmitNow.clear();
}

void PrintMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "PRINT:  All(BMOT), Blns, Msgs, Objects, Status, Traffic, Posits, Wx, None"), 1);
  int pos = a.empty() ? 0 : Instr("BMOSTWP", a);
  // Each letter's place in the string is a bit of PrintMode: B is 1, M 2, O 4, S 8, T 16, W 32 and
  // P 64. Choosing a letter again switches it off. The order of the string must therefore stay as
  // it is.
  if (pos > 0) st.settings.PrintMode ^= 1 << (pos - 1);
  // 23 is 1 + 2 + 4 + 16, the bits of B, M, O and T named in the prompt. Status, weather and
  // posits are not part of it.
  if (a == "A") st.settings.PrintMode = 23;
  if (a == "N") {
    st.settings.PrintMode = 0;
    ClearNotice(st);
  }
  ShowModeLine(st);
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

// The default is N, so just pressing Enter declines. Only a reply that starts with Y, in either
// case, confirms.
bool Confirmed(Station& st, const std::string& question) {
  return UCase(Left(Trim(AskWithDefault(st, question, "N")), 1)) == "Y";
}

// FILE Quit, or Esc in the FILE menu (pressed as often to back out), which
// asks first. The main loop ends; the quit sequence saves and restores the
// TNC.
void QuitKey(Station& st, bool escape) {
  if (escape && !Confirmed(st, "Quit TAVRO?")) return;
  throw EndOfRun{};
}

}  // namespace

void FileMenu(Station& st) {
  // The whole answer is kept beside its first letter because Esc has to be told apart from Q: Esc
  // asks before quitting and Q does not. Sort answers to O, as S is taken by Save.
  std::string k = AskMenu(st, "FILE:  Appnd, DOS, Ethrnet, Load, New, Print>, Quit(ESC), Replay, Save, sOrt");
  std::string a = Left(k, 1);
  if (a == "A") {
    ChooseBackupFile(st, true);
  } else if (a == "L") {
    ChooseBackupFile(st, false);
  } else if (a == "D") {
    DosShell(st);
  } else if (a == "E") {
    NetworkBackupRole(st);
  } else if (a == "N") {
    ClearTables(st);
    ClearMessages(st);
    ShowStatusPage(st);
  } else if (a == "P") {
    PrintMenu(st);
  } else if (a == "Q" || k == "\x1b") {
    QuitKey(st, k == "\x1b");
  } else if (a == "R") {
    ReplayTrackFile(st);
  } else if (a == "S") {
    SaveAsStamped(st);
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
    EnterIo(st);
  } else if (a == "H") {
    EnterVehicleHeading(st);
  } else if (a == "P") {
    EnterOwnPosition(st);
  } else if (a == "R") {
    // Asked in miles, kept in degrees of latitude (60 nautical miles each).
    double miles = s.RadarRange * 60;
    AskNumber(st, miles, "Radar range in miles (0 disables)");
    s.RadarRange = miles / 60;
    std::string m = AskWithDefault(st, "Alarm on RADAR stations only (R), ALL (A) or only NEW [ENTER]", "");
    // Any reply but R or A, Enter included, gives mode 0.
    s.RadarMode = m == "R" ? 1 : (m == "A" ? 2 : 0);
  } else if (a == "S") {
    EnterStatusText(st);
  }
}

void InputMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "INPUT:  AddOBJ, DF, EL-angle, MYdata>, PwrHtGain, Resource, Save-pos, Up-pos"), 1);
  if (a == "A") {
    AddObject(st);
  } else if (a == "D") {
    DfReportOfOwnStation(st);
  } else if (a == "P") {
    EnterPhg(st, 1, st.table.StationLine[0]);
  } else if (a == "R") {
    SendResourceLine(st, true);
  } else if (a == "S" || a == "U") {
    // S and U share this branch, and the sign passed on depends on LastKey and not on the answer:
    // '+' when it begins with U, otherwise '*'.
    OwnPositionFromCursor(st, Left(st.core.LastKey, 1) == "U" ? '+' : '*');
  } else if (a == "M") {
    InputMyMenu(st);
  }
}

// The help page comes up first so that it can be read before the path is asked for.
void PathCommand(Station& st) {
  st.core.DisplayMode = "VIA";
  ShowDigiHelp(st);
  EnterPath(st);
}

void OperationsMenu(Station& st) {
  std::string a = Left(
      AskMenu(st, "OPERATIONS:  ALARMSclear, COMM, Find, ReplayTrks, ShowALOHA, Unproto"), 1);
  if (a == "A") {
    // Slot -1 means no alarm, so the range check comes before the line is touched. Column 10 of
    // the station's line, right after the nine-column name, is blanked, and the slot is then set
    // to -1.
    int slot = st.core.AlarmSlot;
    if (slot >= 0 && slot < static_cast<int>(st.table.StationLine.size()))
      SetChar(st.table.StationLine[static_cast<size_t>(slot)], 10, ' ');
    st.core.AlarmSlot = -1;
  } else if (a == "C") {
    TerminalCommand(st);
  } else if (a == "F") {
    ActOnFind(st, FindCommand(st));
  } else if (a == "P" || a == "Q") {
    ShowNotice(st, "Ping/Query now in XMT menu", 14);
  } else if (a == "R") {
    ReplayHistory(st);
  } else if (a == "S") {
    // The result is computed before the redraw, so that the new map can show it.
    ComputeAloha(st);
    RedrawMap(st);
  } else if (a == "U") {
    PathCommand(st);
  }
}

}  // namespace tavro
