/*
 * Keeps the digipeater path in the TNC in step with the one the station wants. PathSetting is the
 * wanted path and TncPathSet the one last given to the TNC; a path change does nothing while they
 * are equal. Commands follow one pattern: Ctrl-C for command mode, a pause, the commands, then
 * "conv", without which later packets would be read as commands. The operator's entry is read back
 * from the TNC, so what is stored is what the TNC reports.
 */
#include "tx/tnc_path.h"

#include <algorithm>
#include <cmath>

#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/ports.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "core/tnc_port.h"
#include "platform/serial.h"
#include "tx/port_setup.h"
#include "tx/status_lines.h"
#include "tx/tx_state.h"

namespace tavro {

// Counts the comma-separated fields and adds n - 1 for a digit n just before a dash. " VIA
// RELAY,WIDE" gives 2 and " VIA WIDE3-3" gives 1 + 2 = 3; a call such as N0CALL-7 has a letter
// there and adds nothing. An empty path counts as 1. DecayCeiling turns the count into seconds.
int CountPathHops(const std::string& path) {
  const int slash = Instr(path, "/");
  const int b = slash > 0 ? slash : static_cast<int>(path.size());
  int c = 0;
  int d = 1;
  while (d != 0 && d <= b + 1) {
    d = Instr(path, ",", d + 1);
    const int g = Instr(path, "-", d == 0 ? 1 : d);
    ++c;
    if (g > 1) {
      const char n = CharAt(path, g - 1);
      if (n > '0' && n <= '9') c += n - '0' - 1;
    }
  }
  return c;
}

std::string PathWarning(const std::string& path, bool hf_band) {
  if (Instr(path, "WIDE,WIDE,WIDE") > 0) return " 3 WIDE's is not good amateur practice on APRS! ";
  // After " VIA " the first digi starts at 6, so " VIA GATE,WIDE" does not count, while " VIA
  // ECHO,GATE,WIDE" has GATE at 11 and does. The comma means that something must follow GATE.
  const bool gate_after_first = Instr(path, "GATE,") > 9;
  if (hf_band) {
    if (Instr(path, "ECHO") > 0) return " ECHO is in your HF path!  PLEASE RE-CONSIDER! ";
    if (gate_after_first) return " Your HF path includes a digi. It DOUBLES QRM! ";
    return "";
  }
  if (gate_after_first) return " Please don't GATE from VHF to HF! ";
  return "";
}

namespace {

double Clock(Station& st) { return st.platform.clock->Now(); }

// Waits in steps of a tenth until more than 5 s have passed since the last
// packet; the absolute difference ends the wait at midnight too.
void WaitAfterLastPacket(Station& st) {
  if (std::fabs(Clock(st) - st.tx.LastTncSendTime) > 5) return;
  ShowStatusBox(st, "Pause, changing DIGI ", 9);
  // The count of 100 ends the wait after about ten seconds even if the clock stands still.
  for (int i = 0; i < 100 && std::fabs(Clock(st) - st.tx.LastTncSendTime) <= 5; ++i) st.platform.host->Wait(0.1);
  ShowStatusBox(st, "", 9);
}

}  // namespace

void ChangePath(Station& st) {
  TxState& tx = st.tx;
  if (tx.PathSetting == tx.TncPathSet) return;
  WaitAfterLastPacket(st);
  WriteTnc(st, "\x03");
  TncPause(st, 0.1);
  SendToTnc(st, tx.UnprotoCommand + tx.PathSetting);
  // The pause grows with the text: 20 characters give 0.1 s.
  TncPause(st, 0.005 * static_cast<double>(tx.PathSetting.size()));
  SendToTnc(st, "conv");
  TncPause(st, 0.1);
  tx.TncPathSet = tx.PathSetting;
  TncPause(st, 0.02);
  DropTncReplies(st);
  ShowStatusLines(st);
}

std::string PathFromUnprotoReply(const std::string& reply) {
  const int via = Instr(UCase(reply), "VIA", 7);
  const int c = via - 1;
  // Returns the path from the blank before VIA, the form that can be appended to the UNPROTO
  // command. In "Unproto APZ123 VIA WIDE" VIA is at 16, so c is 15 and " VIA WIDE" comes back. A
  // position outside 12 to 20 gives an empty path.
  if (via > 0 && c > 11 && c < 21) return Mid(reply, c);
  return "";
}

void ReadTncPath(Station& st) {
  // Old input has to go first, or it would be taken for the answer. A first reply under 8
  // characters is too short to hold a path, so one more is awaited.
  DropTncReplies(st);
  SendToTnc(st, "UN");
  std::string reply = AwaitTncReply(st, 1);
  if (reply.size() < 8) reply = AwaitTncReply(st, 1);
  st.tx.PathSetting = PathFromUnprotoReply(reply);
}

namespace {

std::string AskPath(Station& st, const std::string& fallback) {
  return AskWithDefault(st, "Enter a new path", fallback, true);
}

}  // namespace

std::string UnprotoForAnswer(const std::string& command, const std::string& answer) {
  if (answer.empty() || Left(answer, 2) == " V") return command + answer;
  // Typed without the leading blank, "VIA" is still the keyword, not a digi.
  if (Left(answer, 4) == "VIA ") return command + " " + answer;
  // A bare list such as "WIDE,WIDE" gets the keyword here; an empty answer above leaves the
  // command without digis.
  return command + " VIA " + answer;
}

void EnterPath(Station& st) {
  TxState& tx = st.tx;
  WriteTnc(st, "\x03");
  TncPause(st, 0.5);
  ShowStatusLines(st);
  ReadTncPath(st);
  std::string answer = UCase(AskPath(st, tx.PathSetting));
  // "N" stands for no path.
  if (answer == "N") answer.clear();
  SendToTnc(st, UnprotoForAnswer(tx.UnprotoCommand, answer));
  TncPause(st, 0.003 * static_cast<double>(answer.size()) + 0.2);
  // Fetches the path the TNC now reports. TncPathSet is then set equal to it, so the next
  // ChangePath has nothing to send.
  ReadTncPath(st);
  TncPause(st, 0.02);
  SendToTnc(st, "conv");
  tx.TncPathSet = tx.PathSetting;
  ShowStatusLines(st);
  DropTncReplies(st);
}

namespace {

std::string ReadReply(Station& st) { return AwaitTncReply(st, 1); }

}  // namespace

void RefreshTnc(Station& st) {
  TxState& tx = st.tx;
  WriteTnc(st, "\x03");
  TncPause(st, 0.1);
  std::string reply = ReadReply(st);
  if (reply.empty()) {
    SendToTnc(st, "");
    reply = ReadReply(st);
  }
  // A missing prompt is only reported; the commands below are sent regardless.
  if (Right(RTrim(reply), 4) != "cmd:") ShowStatusBox(st, "TNC not responding ", 12);
  const std::string call = RTrim(Left(st.table.StationLine[0], 9));
  SendToTnc(st, "MYCALL " + call);
  ReadReply(st);
  SendToTnc(st, "D");
  ReadReply(st);
  SendToTnc(st, "BT !" + RTrim(Mid(st.table.StationLine[0], 19, 19)) + "TAVRO QRT @" + st.core.UtcStamp);
  TncPause(st, 0.1);
  ReadReply(st);
  SendToTnc(st, tx.UnprotoCommand + tx.PathSetting);
  TncPause(st, 0.1);
  // The refresh has just sent the wanted path, so ChangePath need not send it again.
  tx.TncPathSet = tx.PathSetting;
  SendToTnc(st, "conv");
}

}  // namespace tavro
