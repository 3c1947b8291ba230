/*
 * Draws the message entries as a block that grows upward from a fixed bottom row above the
 * prompts. ShowMessagesPage marks the display mode as "READ", then shows either the help text or
 * the outgoing lines followed by the received ones. The top row follows from the two counts, so
 * callers change the counts before they redraw or blank a row. WindowHelpShown remembers that help
 * text may still stand above a shorter block.
 */
#include "msg/messages_window.h"

#include <algorithm>

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "msg/message_table.h"
#include "msg/msg_state.h"

namespace tavro {

namespace {

constexpr const char* kHelpLines[] = {
    "TAVRO has one page for FROM/TO messages.  More msgs will be rejected.   Use S to",
    "send, E to erase your lines or K to kill old msgs.  Use F2 to REPLY to last msg",
    "To copy a msg, enter a single digit line#.  Send shorterm Bulletins to BLN# and",
    "longterm announcements to BLNA, or to groups as BLN#GRP.  Msgs are saved on the",
    "LIST-LOG page & LOGS directory if LOG is on.  Messgs to LOG & MSG are saved but",
    "not sent. If 1st msg is to REPLY, TAVRO AutoAnswers incoming msgs.  W shows WHEN",
    "is next xmission.  OPS-FIND-# will find msg originator.",
};

size_t At(int i) { return static_cast<size_t>(i); }

// Does nothing without a screen or for a row outside it, so callers may pass a computed row that
// falls above the top.
void BlankRow(Station& st, int row) {
  Screen* s = st.platform.screen;
  if (!s || row < 1 || row > s->TextRows()) return;
  s->FillBox(0, TextRowTop(st, row), Screen::kWidth - 1, TextRowBottom(st, row), 0);
  WriteAt(st, row, 1, Space(80), 7);
}

// An outgoing line without its "{" number, when one ends it.
std::string ShownOutgoing(const std::string& line) {
  const int len = static_cast<int>(line.size());
  // The search covers the last 5 characters, enough for "{nn}". In a 20-character line ending
  // "{42}" it starts at 16, finds the brace at 17 and keeps 16 characters.
  const int brace = Instr(line, "{", std::max(1, len - 4));
  return Fit(brace > 0 ? Left(line, brace - 1) : line, 80);
}

std::string ShownReceived(const std::string& entry) { return "Fm " + Fit(WithoutMessageNumber(entry), 77); }

// Acknowledged lines in green, waiting ones in yellow.
int OutgoingColour(const std::string& line) { return IsAcknowledged(line) ? 10 : 14; }

void MarkWindowShown(Station& st) {
  std::string& mode = st.core.DisplayMode;
  if (mode == "OTHR") mode = " MP";  // the map shown at start
  // Only the last four letters mark the window; the first three still name the view beneath, so "
  // MP" becomes " MPREAD" and RefreshMessagesWindow can still recognise the map.
  if (Right(mode, 4) != "READ") mode = Left(mode, 3) + "READ";
}

// The 8 is the title plus the seven lines of kHelpLines; change it when a help line is added or
// removed.
int HelpFirstRow(const Station& st) { return std::max(1, MessagePromptRow(st) - 2 - 8); }

void ShowHelpText(Station& st) {
  st.msg.WindowHelpShown = -1;
  const int first = HelpFirstRow(st);
  WriteAt(st, first, 1, Fit(" MESSAGES TO/FROM YOU and MSGgroups " + st.settings.MsgGroups, 80), 14);
  int row = first + 1;
  for (const char* line : kHelpLines) WriteAt(st, row++, 1, Fit(line, 80), 11);
}

void FrameOutgoing(Station& st, int first, int last) {
  Screen* s = st.platform.screen;
  // With no outgoing lines the caller passes last = first - 1, and no frame is drawn.
  if (!s || last < first) return;
  s->Line(0, TextRowTop(st, first), Screen::kWidth - 1, TextRowTop(st, first), 13);
  s->Line(0, TextRowBottom(st, last), Screen::kWidth - 1, TextRowBottom(st, last), 13);
}

}  // namespace

int MessagePromptRow(const Station& st) { return st.core.TextRows - 2; }

int MessageWindowRows(const Station& st) { return st.msg.ReceivedCount + st.msg.OutgoingCount; }

bool MessagesWindowShown(const Station& st) { return Right(st.core.DisplayMode, 4) == "READ"; }

void ShowMessagesPage(Station& st) {
  // Leaves before the mode is marked, so without a screen the window does not count as shown.
  if (!st.platform.screen) return;
  MsgState& m = st.msg;
  MarkWindowShown(st);
  if (m.ReceivedCount + m.OutgoingCount == 0) {
    ShowHelpText(st);
    return;
  }
  // With 30 text rows the prompt is at 28, so five entries take rows 21 to 25.
  int row = std::max(1, MessagePromptRow(st) - 2 - MessageWindowRows(st));
  if (m.WindowHelpShown) {
    // Only the help rows above the new top need blanking here; the loops below blank each row they
    // write.
    for (int r = HelpFirstRow(st); r < row; ++r) BlankRow(st, r);
    m.WindowHelpShown = 0;
  }
  const int first_out = row;
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    BlankRow(st, row);
    WriteAt(st, row++, 1, ShownOutgoing(m.OutgoingLines[At(i)]), OutgoingColour(m.OutgoingLines[At(i)]));
  }
  // Drawn after the rows, since BlankRow would paint over the frame lines.
  FrameOutgoing(st, first_out, row - 1);
  for (int i = 1; i <= m.ReceivedCount; ++i) {
    BlankRow(st, row);
    WriteAt(st, row++, 1, ShownReceived(m.ReceivedMessages[At(i)]), 15);
  }
  // After the last entry, row is the one directly below the block, which the -2 in the top row
  // calculation leaves free.
  if (!m.RemoteIoNotice.empty()) WriteAt(st, row, 1, Fit(m.RemoteIoNotice, 80), 12);
}

void RefreshMessagesWindow(Station& st) {
  if (st.core.Dozing) return;
  if (MessagesWindowShown(st) || Left(st.core.DisplayMode, 3) == " MP") ShowMessagesPage(st);
}

void BlankFreedWindowRow(Station& st) {
  if (!MessagesWindowShown(st)) return;
  // Expects the count to be lowered already. With the prompt at 28, going from five entries to
  // four gives 28 - 3 - 4 = 21, the old top row.
  BlankRow(st, MessagePromptRow(st) - 3 - MessageWindowRows(st));
}

}  // namespace tavro
