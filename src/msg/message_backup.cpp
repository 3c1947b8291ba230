/*
 * Copies message rows out for a backup and puts them back one at a time. Outgoing and received
 * rows share one message capacity, so each restore is limited by what the other table holds. Rows
 * count from 1; entry 0 is not used for a message.
 */
#include "msg/message_backup.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "core/station.h"
#include "core/text.h"
#include "msg/msg_state.h"

namespace tavro {

namespace {

// One more row, never past the cap (nor past the table).
int Bump(int count, int cap) {
  cap = std::min(cap, MsgState::kEntries - 1);
  // A count of 0 means the other table leaves no room, and the callers then store nothing. At the
  // cap the count stays, so the last row is overwritten.
  return std::max(0, std::min(count + 1, cap));
}

}  // namespace

std::vector<std::string> BackupMessageRows(Station& st, char tag) {
  const MsgState& m = st.msg;
  const std::vector<std::string>& rows = tag == 's' ? m.OutgoingLines : m.ReceivedMessages;
  const int count = std::clamp(tag == 's' ? m.OutgoingCount : m.ReceivedCount, 0, MsgState::kEntries - 1);
  return std::vector<std::string>(rows.begin() + 1, rows.begin() + 1 + count);
}

void RestoreMessageRow(Station& st, char tag, const std::string& text) {
  MsgState& m = st.msg;
  const int capacity = st.core.MessageCapacity;
  if (tag == 's') {
    m.OutgoingCount = Bump(m.OutgoingCount, capacity - m.ReceivedCount);
    const size_t i = static_cast<size_t>(m.OutgoingCount);
    if (i == 0) return;
    m.OutgoingLines[i] = text;
    std::uniform_real_distribution<double> r(0.0, 1.0);
    // The random delay of up to 60 seconds spreads the restored lines out instead of making them
    // due together.
    m.MessageNextTime[i] = st.core.Now + 60 * r(st.core.Random);
    m.MessageInterval[i] = 120;
  } else if (tag == 't') {
    m.ReceivedCount = Bump(m.ReceivedCount, capacity - m.OutgoingCount);
    const size_t i = static_cast<size_t>(m.ReceivedCount);
    if (i == 0) return;
    m.ReceivedMessages[i] = text;
    m.ReceivedDupes[i] = 0;
  }
}

std::string BackupMessageNumber(const Station& st) { return std::to_string(st.msg.MessageNumber); }

bool RestoreMessageNumber(Station& st, std::string_view payload) {
  const std::string text = Trim(payload);
  // Exactly two digits without a leading zero keep the number within 10 to 99.
  if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
      !std::isdigit(static_cast<unsigned char>(text[1])) || text[0] == '0')
    return false;
  st.msg.MessageNumber = IVal(text);
  return true;
}

}  // namespace tavro
