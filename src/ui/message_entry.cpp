/*
 * Carries the operator's message commands out on the station's numbered outgoing and received
 * lines. Composing runs from a room check through choosing the addressee and reading the text to
 * adding the line, transmitting it and redrawing the page; a message given whole skips the dialogs
 * and joins at that last step. The prompts also leave what was typed in st.console.PromptText,
 * which has to be read before the next prompt replaces it.
 */
#include "ui/message_entry.h"

#include "console/console_state.h"
#include "console/prompts.h"
#include "console/screen_rows.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "msg/bulletins.h"
#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/messages_window.h"
#include "msg/msg_state.h"
#include "msg/remote_io.h"
#include "ui/message_pages.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

int MessageLines(const Station& st) { return st.msg.ReceivedCount + st.msg.OutgoingCount; }

// Received and outgoing lines share one limit. From 22 lines on, an automatic erase must both
// remove something and leave at most 21: 23 lines cut to 22 are still refused. A refusal can
// therefore follow an erase, so keep no line number across this call.
bool RoomToCompose(Station& st) {
  if (MessageLines(st) < 22) return true;
  const bool removed = EraseOutgoingAuto(st);
  if (removed && MessageLines(st) <= 21) return true;
  Beep(st, 1);
  ShowNotice(st, " *** MESSAGE buffer full!    ", 12);
  return false;
}

// The next bulletin id: "BLN1" becomes "BLN2"; after "9" comes "A", after "Z" "0".
std::string NextBulletinId(std::string to) {
  // Callsigns pass through unchanged. Only the fourth character steps, so text after it survives:
  // "BLN3WX" becomes "BLN4WX".
  if (Left(to, 3) != "BLN" || to.size() < 4) return to;
  char& c = to[3];
  c = c == 'Z' ? '0' : (c == '9' ? 'A' : static_cast<char>(c + 1));
  return to;
}

struct Addressee {
  std::string prefix = "To ";
  std::string call;
};

// The hooked station comes first, then for "S" the last outgoing line with its prefix, then the
// newest received line. Line numbers start at 1, so the count is also the index of the last line.
Addressee DefaultAddressee(Station& st, const std::string& command) {
  Addressee a;
  const MsgState& m = st.msg;
  const int hooked = st.core.HookedSlot;
  if (hooked > 0 && hooked < static_cast<int>(st.table.StationLine.size())) {
    a.call = RTrim(Left(st.table.StationLine[At(hooked)], 9));
    // The hook is used up here, or the next message would go to the same station again.
    st.core.HookedSlot = -1;
  } else if (command == "S" && m.OutgoingCount > 0) {
    const std::string& last = m.OutgoingLines[At(m.OutgoingCount)];
    a.prefix = Left(last, 3);
    a.call = RTrim(OutgoingAddressee(last));
  } else if (m.ReceivedCount > 0) {
    const std::string from = Left(m.ReceivedMessages[At(m.ReceivedCount)], 9);
    if (Instr(from, ":") == 0) a.call = RTrim(from);
  }
  a.call = NextBulletinId(a.call);
  return a;
}

// An entry "CALL/XY" gives the prefix "XY "; a blank entry keeps the default.
void TakeAddressee(std::string typed, Addressee& a) {
  if (Left(typed, 1) == " ") typed = Mid(typed, 2);
  if (Trim(typed).empty()) return;
  // "n0call/wx" gives the prefix "WX " and the call "N0CALL" padded to nine columns. With fewer
  // than two characters after the slash the prefix stays, but the call is still cut at the slash.
  const int slash = Instr(typed, "/");
  if (slash > 0 && Mid(typed, slash + 1).size() >= 2) a.prefix = UCase(Mid(typed, slash + 1, 2)) + " ";
  a.call = Fit(UCase(slash > 0 ? Left(typed, slash - 1) : typed), 9);
}

void ReadAddressee(Station& st, Addressee& a) {
  AskWithDefault(st, "To:", a.call);
  TakeAddressee(st.console.PromptText, a);
}

// The new line goes out at once and the page shows it.
int SendNewLine(Station& st, const Addressee& a, const std::string& text) {
  const int n = AddOutgoing(st, a.prefix, a.call, text);
  TransmitMessages(st, "", false);
  ShowMessagesPage(st);
  return n;
}

// A single digit copies the text of that waiting line for more typing.
std::string ReadText(Station& st) {
  AskWithDefault(st, "Entr MsgText:           ", "");
  std::string text = st.console.PromptText;
  const int n = text.size() == 1 ? IVal(text) : 0;
  const MsgState& m = st.msg;
  if (n < 1 || n > m.OutgoingCount || IsAcknowledged(m.OutgoingLines[At(n)])) return text;
  const std::string& line = m.OutgoingLines[At(n)];
  // The text starts at column 14 and the last four columns are dropped: a line of 40 characters
  // yields 23, columns 14 to 36.
  const std::string copied = Mid(line, 14, static_cast<int>(line.size()) - 4 - 13);
  WriteAt(st, std::max(1, MessagePromptRow(st) - 5 - m.ReceivedCount), 1, Fit(copied, 80), 14);
  AskWithDefault(st, "Entr MsgText:           " + copied, "");
  return copied + st.console.PromptText;
}

}  // namespace

// The lock is tested before the room, because the room check may erase lines. "S" always asks for
// the addressee; otherwise it is asked only when no default was found.
void ComposeMessage(Station& st, const std::string& command) {
  if (st.settings.OperatorLock || !RoomToCompose(st)) return;
  ShowMessagesPage(st);
  Addressee a = DefaultAddressee(st, command);
  WriteAt(st, MessagePromptRow(st) - 1, 1, Fit("To:" + a.call, 80), 14);
  if (command == "S" || a.call.empty()) ReadAddressee(st, a);
  const std::string text = Trim(a.call).empty() ? "" : ReadText(st);
  ClearRow(st, MessagePromptRow(st) - 1);
  if (text.empty()) return;
  SendNewLine(st, a, text);
}

// The addressee starts empty, so a blank one is refused rather than replaced by a default. The
// room check stands last because it can erase lines and beep. On refusal why is written through
// without a test, so it must point to a string.
int SendMessageLine(Station& st, const std::string& to, const std::string& text, std::string* why) {
  Addressee a;
  TakeAddressee(to, a);
  if (st.settings.OperatorLock) {
    *why = "the station's input is locked";
  } else if (Trim(a.call).empty() || text.empty()) {
    *why = "a message needs an addressee and a text";
  } else if (!RoomToCompose(st)) {
    *why = "the message buffer is full";
  } else {
    return SendNewLine(st, a, text);
  }
  return 0;
}

void EraseOutgoing(Station& st, const std::string& command) {
  if (st.settings.OperatorLock) return;
  ShowMessagesPage(st);
  // The line number is asked only when the automatic erase removed nothing.
  if (!EraseOutgoingAuto(st) && st.msg.OutgoingCount > 0 && command != "S") {
    const std::string n = AskWithDefault(st, "Erase which OUTGOING line number", "");
    if (!Trim(n).empty()) {
      DeleteOutgoing(st, IVal(n));
      TransmitMessages(st, "", false);
    }
  }
  ShowMessagesPage(st);
}

void XmtMessageLine(Station& st) {
  const std::string n = AskWithDefault(st, "Which MSG line", "");
  if (Trim(n).empty()) return;
  // The line is made due first so that the pass which follows finds it due.
  MakeLineDue(st, IVal(n));
  TransmitMessages(st, "M", true);
}

void ShowMessagesIfAny(Station& st) {
  if (MessageWindowRows(st) > 0) ShowMessagesPage(st);
}

void EraseAndShowBulletins(Station& st) {
  EraseBulletins(st);
  ShowBulletinsPage(st);
}

}  // namespace tavro
