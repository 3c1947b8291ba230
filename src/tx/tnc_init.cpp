/*
 * Sends the TNC the command sequences for starting and for quitting. At start the lines of a
 * command file go first and those derived from the settings after them, so the settings win where
 * both set the same parameter. The UNPROTO prefix built here is kept in the transmit state, where
 * the path changes in tnc_path.cpp pick it up. At exit a second command file is sent, notes for
 * the operator are shown, and the ports are closed at the very end.
 */
#include "tx/tnc_init.h"

#include <vector>

#include "console/prompts.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "tx/port_setup.h"
#include "tx/status_lines.h"
#include "tx/tx_state.h"

namespace tavro {

// The word also forms the name of the command file: type 3 gives INITKAN.TNC, and a type not
// listed gives INITTAPR.TNC.
std::string TncTypeWord(double tnc_type) {
  if (tnc_type == -1) return "AEA";
  if (tnc_type == 3) return "KAN";
  if (tnc_type == 4) return "THD7";
  if (tnc_type == 5) return "D700";
  if (tnc_type == 8) return "PACC";
  if (tnc_type == 9) return "PICO";
  return "TAPR";
}

// The result has no trailing blank, because the path added to it brings its own, as in " VIA
// WIDE". With both SpecialMode and GameMode set, "UN GAME" is returned.
std::string BuildUnprotoCommand(const Station& st) {
  std::string command = "UN APZ" + st.core.VersionCode;
  if (st.settings.SpecialMode) command = "UN SPCL";
  if (!st.settings.AltNetAddress.empty()) command = "UN " + st.settings.AltNetAddress;
  if (st.settings.GameMode) command = "UN GAME";
  return command;
}

namespace {

// The lines of a TNC command file that are sent: all but "*" comments.
// A missing file goes to the error trap and sends nothing.
std::vector<std::string> CommandFileLines(Station& st, const std::string& path) {
  std::vector<std::string> lines;
  std::string text;
  st.core.FileName = path;
  if (!RunTrapped(st, [&] { text = st.platform.files->Read(path); })) return lines;
  size_t start = 0;
  while (start < text.size()) {
    // Either CR or LF ends a line. A CR LF pair therefore yields an empty piece between the two,
    // which the test for empty lines drops. Only a '*' in the first column marks a comment.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] != '*') lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void ShowOnPromptRow(Station& st, const std::string& text) {
  Screen& screen = *st.platform.screen;
  screen.Locate(st.core.TextRows - 1, 1);
  screen.SetColour(7);
  // The fixed width lets a short command cover what a longer one left on the row.
  screen.Print(Fit(text, 79));
}

void SendBandCommands(Station& st) {
  bool aea = st.settings.TncType == -1;
  if (st.settings.HfBand) {
    if (st.tx.DualBandMode == 1) SendToTnc(st, "~a");
    if (st.tx.DualBandMode == 2) {
      // Mode 2 takes this branch on HF and so leaves out the HBAUD and VHF commands even on an
      // AEA; the VHF side below makes the same exception.
      SendToTnc(st, "|0");
    } else if (aea) {
      SendToTnc(st, "HBAUD 300");
      SendToTnc(st, "VHF off");
    }
    SendToTnc(st, "MAX 1");
    SendToTnc(st, "AX25 off");
  } else {
    if (st.tx.DualBandMode != 0) SendToTnc(st, "|A");
    if (st.tx.DualBandMode != 2 && aea) {
      SendToTnc(st, "HBAUD 1200");
      SendToTnc(st, "VHF on");
    }
  }
}

std::string Alias(const Station& st) {
  // With both bands in use the TNC gets the two aliases together, HF first: ECHO and WIDE become
  // "ECHO/WIDE".
  if (st.tx.DualBandMode != 0) return st.tx.HfAlias + "/" + st.tx.VhfAlias;
  return st.settings.HfBand ? st.tx.HfAlias : st.tx.VhfAlias;
}

}  // namespace

void InitialiseTnc(Station& st, int file_mode) {
  // A modem gets one command for worded result codes and none of the TNC setup. UnprotoCommand is
  // left as it was, here and on ZipLan.
  if (st.settings.ModemMode) {
    TncPause(st, 1);
    WriteTnc(st, "ATV1\r\n");
    return;
  }
  if (st.tx.ZipLanMode) return;
  ShowNotice(st, "* Initializing TNC *", 14);
  st.tx.UnprotoCommand = BuildUnprotoCommand(st);
  // The Ctrl-C bytes bring the TNC out of converse mode; the pause gives it time before the first
  // command.
  WriteTnc(st, "\x03\x03\x03");
  TncPause(st, 1.1);
  if (file_mode != 0) {
    // Any file_mode other than 0 reads the file. Above 99 this name is the default the operator
    // can replace.
    std::string name = "INIT" + TncTypeWord(st.settings.TncType) + ".TNC";
    if (file_mode > 99) name = AskWithDefault(st, "Enter INIT file", name);
    for (const std::string& line : CommandFileLines(st, "SYSTEM\\" + name)) {
      SendToTnc(st, line);
      ShowOnPromptRow(st, line);
    }
  }
  SendToTnc(st, "");
  // Uses the path last set in the TNC, not PathSetting. If the two differ, the next ChangePath
  // still sees the difference and sends the new path.
  SendToTnc(st, st.tx.UnprotoCommand + st.tx.TncPathSet);
  TncPause(st, 0.4);
  SendToTnc(st, "MYCALL " + RTrim(Left(st.table.StationLine[0], 9)));
  SendBandCommands(st);
  if (st.settings.MeteorScatterMode) SendToTnc(st, "FULL ON");
  SendToTnc(st, "MYA " + Alias(st));
  // Has to be the last command, since from here on the TNC sends lines as packets.
  SendToTnc(st, "conv");
  ShowNotice(st, "", 14);
  // Dated back 3.5 s, so a path change right after this waits only about 1.5 s more of the 5 s
  // that WaitAfterLastPacket asks for.
  st.tx.LastTncSendTime = st.platform.clock->Now() - 3.5;
  ShowStatusLines(st);
}

namespace {

void ShowLines(Station& st, int row, const std::vector<std::string>& lines, int colour) {
  Screen& screen = *st.platform.screen;
  screen.SetColour(colour);
  for (const std::string& line : lines) {
    screen.Locate(row++, 1);
    screen.Print(line);
  }
}

}  // namespace

void RestoreTnc(Station& st) {
  const std::string name = "SYSTEM\\RESTORE.TNC";
  Screen& screen = *st.platform.screen;
  std::vector<std::string> lines;
  if (st.platform.files->Exists(name)) {
    lines = CommandFileLines(st, name);
  } else {
    screen.Locate(std::max(1, st.core.TextRows - 5), 1);
    screen.SetColour(12);
    screen.Print("File " + name + " not found!...");
  }
  // Command mode is needed for the beacon, the file's lines and the line-feed setting that follow.
  WriteTnc(st, "\x03");
  TncPause(st, 0.1);
  screen.Cls();
  ShowLines(st, 2, {" Current data is saved in  BACKUP.BK  for re-Load using  FILE-LOAD.  To also",
                    " save a Track History and Beacon log, you must give a name other than BACKUP",
                    " or do a FILE-SAVE before you Quit, so that unique BK, LOG and HST files are", " saved. "},
            15);
  ShowLines(st, 7, {" TAVRO will enable your TNC BText, with your position every 30 minutes (180).."}, 14);
  SendToTnc(st, "B E " + NumText(30));
  ShowLines(st, 8, {"Wait while using RESTORE.TNC to restore TNC parameters..."}, 14);
  for (const std::string& line : lines) SendToTnc(st, line);
  // Sent after the file's lines, so it decides the line-feed setting whatever the file said. AEA
  // units use another name for the command.
  WriteTnc(st, st.settings.TncType == -1 ? "ALFD ON\r\n" : "AUTOLF ON\r\n");
  ShowLines(st, 10, {" TAVRO  has modified these TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW, AUTOLF ",
                     " HEADERLINE, LFADD, SCRN plus any other ones you add to the SYSTEM\\InitTAPR.TNC ",
                     " file.   It will restore the ones that YOU set in the  SYSTEM\\RESTORE.TNC file. ",
                     " For AEA TNC's,  use InitAEA.TNC  and be sure to read the  README\\AEA.txt file. "},
            15);
  // Frames text rows 10 to 13. With cells 16 high the text covers 144 to 207, and the box runs
  // from 142 to 209.
  int top = (10 - 1) * screen.CellHeight() - 2;
  screen.Box(0, top, 639, top + 4 * screen.CellHeight() + 3, 12);
  // Closing comes after the last TNC command, which still needs its port. The ports are numbered
  // from 1, so com must have at least five entries.
  for (int n = 1; n <= 4; ++n) {
    SerialChannel* channel = st.platform.com[static_cast<size_t>(n)];
    if (channel && channel->IsOpen()) channel->Close();
  }
}

}  // namespace tavro
