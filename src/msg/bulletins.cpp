#include "msg/bulletins.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/cw.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "msg/message_table.h"
#include "msg/msg_state.h"

namespace tavro {

namespace {

constexpr int kRowWidth = 86;

size_t At(int i) { return static_cast<size_t>(i); }

// The key and the text up to a "{" (the message number), in a row of
// kRowWidth blank-padded columns.
std::string BulletinRow(std::string_view line, int s, std::string_view key) {
  const int brace = Instr(line, "{", s + 11);
  const int end = brace > 0 ? brace - 1 : static_cast<int>(line.size());
  const std::string_view text = MidView(line, s + 10, end - (s + 10) + 1);
  std::string row(kRowWidth, ' ');
  const size_t k = key.copy(row.data(), row.size());
  text.copy(row.data() + k, row.size() - k);
  return row;
}

// Where the row goes: -n when row n is the same bulletin, +n to replace
// row n (same key) or to insert before it.
struct Placement {
  int row = 0;
  bool known = false;
  bool replace = false;
};

// One pass over the board: a row the same or of the same key wins, else the
// first row sorting after it. Only the keys are compared until one matches:
// rows of another key sort as their keys do.
Placement PlaceRow(const MsgState& m, std::string_view row) {
  const std::string_view key = row.substr(0, 12);
  int before = 0;
  for (int i = 1; i <= m.BulletinCount; ++i) {
    const std::string_view r = m.BulletinLines[At(i)];
    const int order = r.substr(0, 12).compare(key);
    if (order == 0) return {i, r == row, r != row};
    if (before == 0 && order > 0) before = i;
  }
  return {before > 0 ? before : m.BulletinCount + 1, false, false};
}

// Rows from the insertion point move down; the one pushed past row 40 is lost.
void InsertRow(MsgState& m, int at, const std::string& row) {
  if (at > kMessageCapacity) return;
  m.BulletinCount = std::min(m.BulletinCount + 1, kMessageCapacity);
  for (int i = m.BulletinCount; i > at; --i) m.BulletinLines[At(i)].swap(m.BulletinLines[At(i - 1)]);
  m.BulletinLines[At(at)] = row;
}

void AnnounceBulletin(Station& st, const std::string& row) {
  st.msg.NewBulletinFlag = -1;
  std::string shown(row, 0, 12);
  shown.append(5, ' ');
  shown.append(MidView(row, 13));
  AddMonitorLine(st, shown);
  if (st.core.Now - st.msg.LastQstAlertTime > 10 || st.core.Now < st.msg.LastQstAlertTime) {
    st.msg.LastQstAlertTime = st.core.Now;
    SendCw(st, "QST");
  }
  if ((st.settings.PrintMode & 1) && st.platform.printer) st.platform.printer->PrintLine(RTrim(row));
}

}  // namespace

std::string BulletinKey(std::string_view sender, std::string_view addressee) {
  const std::string_view from = RTrimView(sender).substr(0, 9);
  const std::string_view to = RTrimView(addressee);
  std::string key(12, ' ');
  size_t at = from.copy(key.data(), key.size());
  key[at++] = '>';
  auto put = [&key, &at](std::string_view part) { at += part.copy(key.data() + at, key.size() - at); };
  if (to.size() > 4) {
    put(to.substr(3));
  } else {
    put(from.size() > 6 ? "B" : " ");
    const size_t tail = 10 - from.size();
    put(to.substr(to.size() > tail ? to.size() - tail : 0));
  }
  return key;
}

bool BulletinGroupAccepted(std::string_view groups, std::string_view addressee) {
  const std::string_view to = RTrimView(addressee);
  if (to.size() <= 4 || Trim(groups).empty()) return true;
  size_t from = 0;
  while (from <= groups.size()) {
    size_t comma = groups.find(',', from);
    if (comma == std::string_view::npos) comma = groups.size();
    const std::string entry = Trim(groups.substr(from, comma - from));
    if (!entry.empty() && UCase(Mid(to, 5, static_cast<int>(entry.size()))) == UCase(entry)) return true;
    from = comma + 1;
  }
  return false;
}

void StoreBulletin(Station& st, std::string_view line, int s, std::string_view sender, std::string_view addressee) {
  if (!BulletinGroupAccepted(st.settings.BulletinGroups, addressee)) return;
  MsgState& m = st.msg;
  const std::string row = BulletinRow(line, s, BulletinKey(sender, addressee));
  const Placement p = PlaceRow(m, row);
  if (p.known) return;
  AnnounceBulletin(st, row);
  if (p.replace) {
    m.BulletinLines[At(p.row)] = row;
  } else {
    InsertRow(m, p.row, row);
  }
}

void EraseBulletins(Station& st) {
  MsgState& m = st.msg;
  for (int i = 1; i <= m.BulletinCount; ++i) m.BulletinLines[At(i)] = Space(kRowWidth);
  m.BulletinCount = 0;
}

}  // namespace tavro
