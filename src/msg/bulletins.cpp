#include "msg/bulletins.h"

#include <algorithm>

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

std::string BulletinRow(std::string_view line, int s, const std::string& key) {
  const int brace = Instr(line, "{", s + 11);
  const int end = brace > 0 ? brace - 1 : static_cast<int>(line.size());
  return Fit(key + Mid(line, s + 10, end - (s + 10) + 1), kRowWidth);
}

// Where the row goes: -n when row n is the same bulletin, +n to replace
// row n (same key) or to insert before it.
struct Placement {
  int row = 0;
  bool known = false;
  bool replace = false;
};

Placement PlaceRow(const MsgState& m, const std::string& row) {
  Placement p;
  for (int i = 1; i <= m.BulletinCount; ++i) {
    const std::string& r = m.BulletinLines[At(i)];
    if (r == row) return {i, true, false};
    if (Left(r, 12) == Left(row, 12)) return {i, false, true};
  }
  p.row = m.BulletinCount + 1;
  for (int i = 1; i <= m.BulletinCount; ++i) {
    if (m.BulletinLines[At(i)] > row) {
      p.row = i;
      break;
    }
  }
  return p;
}

// Rows from the insertion point move down; the one pushed past row 40 is lost.
void InsertRow(MsgState& m, int at, const std::string& row) {
  if (at > kMessageCapacity) return;
  m.BulletinCount = std::min(m.BulletinCount + 1, kMessageCapacity);
  for (int i = m.BulletinCount; i > at; --i) m.BulletinLines[At(i)] = m.BulletinLines[At(i - 1)];
  m.BulletinLines[At(at)] = row;
}

void AnnounceBulletin(Station& st, const std::string& row) {
  st.msg.NewBulletinFlag = -1;
  AddMonitorLine(st, Left(row, 12) + Space(5) + Mid(row, 13));
  if (st.core.Now - st.msg.LastQstAlertTime > 10 || st.core.Now < st.msg.LastQstAlertTime) {
    st.msg.LastQstAlertTime = st.core.Now;
    SendCw(st, "QST");
  }
  if ((st.settings.PrintMode & 1) && st.platform.printer) st.platform.printer->PrintLine(RTrim(row));
}

}  // namespace

std::string BulletinKey(std::string_view sender, std::string_view addressee) {
  const std::string from = Left(RTrim(sender), 9);
  const int a = static_cast<int>(from.size());
  const std::string to = RTrim(addressee);
  std::string id = (a > 6 ? "B" : " ") + Right(to, 10 - a);
  if (to.size() > 4) id = Mid(to, 4);
  return Fit(from + ">" + id + Space(7), 12);
}

bool BulletinGroupAccepted(std::string_view groups, std::string_view addressee) {
  const std::string to = RTrim(addressee);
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
