/*
 * Keeps the numbered message table consistent as lines are composed and removed. The tests on an
 * outgoing line work on its text alone, by fixed columns or by the brace near its end. A removal
 * shifts the later entries one index down, lowers the count and only then has the window blank the
 * freed row, because that row is worked out from the new count.
 */
#include "msg/message_table.h"

#include <algorithm>

#include "core/station.h"
#include "core/text.h"
#include "msg/messages_window.h"
#include "msg/msg_state.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

}  // namespace

bool IsAcknowledged(std::string_view line) { return UCase(MidView(line, 13, 6)) == "*ACK* "; }

std::string OutgoingAddressee(std::string_view line) { return Column(line, 4, 9); }

bool IsKeptOnly(std::string_view line) {
  const std::string_view a = MidView(line, 4, 3);
  return a == "MSG" || a == "LOG" || a == "REP";
}

bool IsBulletinLine(std::string_view line) { return MidView(line, 4, 3) == "BLN"; }

// The search starts at len - 5, so an earlier "{" stays as part of the text. In "HELLO{42" it
// starts at 3 and finds the brace at 6, leaving "HELLO".
std::string WithoutMessageNumber(std::string_view text) {
  const int len = static_cast<int>(text.size());
  const int brace = Instr(text, "{", std::max(1, len - 5));
  return std::string(brace > 0 ? text.substr(0, static_cast<size_t>(brace - 1)) : text);
}

// With 20 received and 18 outgoing, 21 > 21 is false and one more fits; with 20 and 19, 21 > 20
// refuses it.
bool MessagePageFull(const MsgState& m) { return m.ReceivedCount + 1 > kMessageCapacity - (1 + m.OutgoingCount); }

int OutgoingNumber(std::string_view line) {
  if (line.empty() || line.back() != '}') return 0;
  const int len = static_cast<int>(line.size());
  const int brace = Instr(line, "{", std::max(1, len - 5));
  return brace > 0 ? IVal(MidView(line, brace + 1, len - brace - 1)) : 0;
}

namespace {

// A number that a line still waits to have acknowledged.
bool NumberWaiting(const MsgState& m, int number) {
  for (int i = 1; i <= m.OutgoingCount && At(i) < m.OutgoingLines.size(); ++i) {
    const std::string& line = m.OutgoingLines[At(i)];
    if (!IsAcknowledged(line) && OutgoingNumber(line) == number) return true;
  }
  return false;
}

int After(int number) { return number + 1 > 99 ? 10 : number + 1; }

}  // namespace

// AddOutgoing calls this before it counts the new line, so only older lines are searched. When 99
// is free it is returned and 10 is kept for the next call.
int TakeMessageNumber(MsgState& m) {
  if (m.MessageNumber < 10 || m.MessageNumber > 99) m.MessageNumber = 10;
  int number = m.MessageNumber;
  // At most 40 lines wait, so a free number is always found among the 90.
  for (int tries = 0; tries < 90 && NumberWaiting(m, number); ++tries) number = After(number);
  m.MessageNumber = After(number);
  return number;
}

void DeleteOutgoing(Station& st, int n) {
  MsgState& m = st.msg;
  if (n < 1 || n > m.OutgoingCount) return;
  for (int i = n; i < m.OutgoingCount; ++i) {
    // Text, next time and interval must move together, or a line would take over another line's
    // retry schedule.
    m.OutgoingLines[At(i)] = std::move(m.OutgoingLines[At(i + 1)]);
    m.MessageNextTime[At(i)] = m.MessageNextTime[At(i + 1)];
    m.MessageInterval[At(i)] = m.MessageInterval[At(i + 1)];
  }
  m.OutgoingLines[At(m.OutgoingCount)].clear();
  --m.OutgoingCount;
  BlankFreedWindowRow(st);
}

void DropOldestReceived(Station& st) {
  MsgState& m = st.msg;
  if (!MessagesWindowShown(st) || st.settings.OperatorLock || m.ReceivedCount < 1) return;
  for (int i = 1; i < m.ReceivedCount; ++i) {
    m.ReceivedMessages[At(i)] = std::move(m.ReceivedMessages[At(i + 1)]);
    m.ReceivedDupes[At(i)] = m.ReceivedDupes[At(i + 1)];
  }
  m.ReceivedMessages[At(m.ReceivedCount)].clear();
  m.ReceivedDupes[At(m.ReceivedCount)] = 0;
  --m.ReceivedCount;
  BlankFreedWindowRow(st);
  ShowMessagesPage(st);
}

void ClearMessages(Station& st) {
  MsgState& m = st.msg;
  // The texts stay in their slots; loops over the table stop at the counts, so old entries are no
  // longer reached.
  m.ReceivedCount = 0;
  m.OutgoingCount = 0;
  m.BulletinCount = 0;
  std::fill(m.ReceivedDupes.begin(), m.ReceivedDupes.end(), 0);
}

}  // namespace tavro
