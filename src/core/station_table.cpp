#include "core/station_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

namespace {

constexpr int kOldestSlot = 999;
constexpr char kArraysFull[] = "Arrays full.  Beginning to overwrite old stns.  Use TAVROmax.EXE for more room.";

size_t At(int i) { return static_cast<size_t>(i); }

// Rows first+1..last move down to first..last-1 by handing over their
// buffers, and row last keeps its text, as copying row by row would leave it.
template <typename Rows>
void ShiftDown(Rows& rows, int first, int last) {
  if (first >= last) return;
  std::move(rows.begin() + first + 1, rows.begin() + last + 1, rows.begin() + first);
  rows[At(last)] = rows[At(last - 1)];
}

void ShiftRowsDown(StationTable& t, int first, int last) {
  ShiftDown(t.StationLine, first, last);
  ShiftDown(t.StationPath, first, last);
  ShiftDown(t.StationCounters, first, last);
  ShiftDown(t.StationTxTime, first, last);
  ShiftDown(t.StationTxDecay, first, last);
}

void SwapRows(StationTable& t, int a, int b) {
  std::swap(t.StationLine[At(a)], t.StationLine[At(b)]);
  std::swap(t.StationPath[At(a)], t.StationPath[At(b)]);
  std::swap(t.StationCounters[At(a)], t.StationCounters[At(b)]);
  std::swap(t.StationTxTime[At(a)], t.StationTxTime[At(b)]);
  std::swap(t.StationTxDecay[At(a)], t.StationTxDecay[At(b)]);
}

void ShowArraysFull(Station& st) {
  OnVisiblePage visible(st);
  const int row = st.core.TextRows - 3;
  WriteAt(st, row, 2, kArraysFull, 14);
  if (st.platform.screen && row >= 1)
    st.platform.screen->Box(0, TextRowTop(st, row), Screen::kWidth - 1, TextRowBottom(st, row), 14);
  st.table.ArraysFullShown = -1;
}

// The table is full: the oldest entry goes to make room. (The second-oldest
// entry is not copied to the end: one entry is dropped per add.)
void MakeRoom(Station& st) {
  StationTable& t = st.table;
  t.StationCount = t.StationCapacity;
  KillStation(st, kOldestSlot);
  int& limit = st.core.PathLengthLimit;
  if (limit > 22 && limit < 41) limit = static_cast<int>(limit * 0.97);
  if (!st.core.Dozing && !t.ArraysFullShown) ShowArraysFull(st);
}

void FixIndicesAfterDelete(CoreState& c, int slot) {
  if (c.WxBrowseSlot == slot) {
    c.WxBrowseSlot = -1;
  } else if (c.WxBrowseSlot > slot) {
    --c.WxBrowseSlot;
  }
  if (c.DeferredSlot > slot && --c.DeferredSlot == 0) c.DeferredSlot = -1;
  if (c.LinkSlotA > slot) --c.LinkSlotA;
  if (c.LinkSlotB > slot) --c.LinkSlotB;
  c.HookedSlot = -1;
}

std::string AskKillEverywhere(Station& st) {
  const std::string prompt = "KILL from everyone elses screen too (Y/N) [N]";
  if (!st.hooks.AskWithDefault) return "N";
  return UCase(Left(Trim(st.hooks.AskWithDefault(st, prompt, "N")), 1));
}

void SortStatusByTime(StationTable& t) {
  for (int i = 1; i <= t.StatusCount; ++i)
    for (int j = i + 1; j <= t.StatusCount; ++j)
      if (Mid(t.StatusLines[At(j)], 11, 6) < Mid(t.StatusLines[At(i)], 11, 6))
        std::swap(t.StatusLines[At(i)], t.StatusLines[At(j)]);
}

bool SwapNeeded(const StationTable& t, int i, int j, bool by_height) {
  const std::string& a = t.StationLine[At(i)];
  const std::string& b = t.StationLine[At(j)];
  if (by_height) return Mid(b, 42, 2) > Mid(a, 42, 2);
  return Mid(b, 12, 6) < Mid(a, 12, 6);
}

void FollowSwap(int& index, int i, int j) {
  if (index == i) {
    index = j;
  } else if (index == j) {
    index = i;
  }
}

}  // namespace

void StationTable::Create() {
  StationLine.assign(308, std::string(kLineWidth, ' '));
  StationPath.assign(308, std::string(kPathWidth, ' '));
  StationCounters.assign(309, std::string(kCounterWidth, ' '));
  StationTxTime.assign(307, 0.0f);
  StationTxDecay.assign(307, 8);
  StatusLines.assign(179, std::string(kLineWidth, ' '));
  MonitorLines.assign(179, std::string(kLineWidth, ' '));
  StationCount = StatusCount = MonitorCount = 0;
}

std::string CallKey(std::string_view call) { return Fit(call, 9); }

int FindKeyedRow(const std::vector<std::string>& rows, int last, std::string_view call) {
  // The key is built in place and each row is compared by its bytes: this
  // scan runs for every packet heard.
  char key[9];
  const size_t n = std::min(call.size(), sizeof key);
  std::copy_n(call.data(), n, key);
  std::fill(key + n, key + sizeof key, ' ');
  const int end = std::min(last, static_cast<int>(rows.size()) - 1);
  for (int i = 0; i <= end; ++i) {
    const std::string& row = rows[At(i)];
    if (row.size() >= sizeof key && std::memcmp(row.data(), key, sizeof key) == 0) return i;
  }
  return -1;
}

void FindStation(Station& st, std::string_view call9) {
  st.core.CurrentSlot = FindKeyedRow(st.table.StationLine, st.table.StationCount, call9);
}

void AddStation(Station& st, std::string_view call9) {
  StationTable& t = st.table;
  t.NewStationFlag = -1;
  ++t.StationCount;
  if (t.StationCount >= t.StationCapacity) {
    MakeRoom(st);
  } else if (st.hooks.SendCw) {
    st.hooks.SendCw(st, "N");
  }
  const int slot = t.StationCount;
  st.core.CurrentSlot = slot;
  t.StationLine[At(slot)] = Fit(CallKey(call9) + " @" + st.core.UtcStamp + "0000.00N/00000.00W/", 80);
  t.StationCounters[At(slot)] = Space(StationTable::kCounterWidth);
  t.StationPath[At(slot)] = Space(StationTable::kPathWidth);
  t.StationTxTime[At(slot)] = 0;
  t.StationTxDecay[At(slot)] = 8;
}

void KillStation(Station& st, int slot) {
  StationTable& t = st.table;
  const bool oldest = slot == kOldestSlot;
  if (oldest) slot = 1;
  // Slot 0 is the own station and is never deleted.
  if (slot < 1 || slot > t.StationCount) return;
  if (!oldest && CharAt(t.StationLine[At(slot)], 11) == '+' && AskKillEverywhere(st) == "Y") {
    SetChar(t.StationLine[At(slot)], 11, '_');
    t.StationTxDecay[At(slot)] = 8;
    t.StationTxTime[At(slot)] = static_cast<float>(st.core.Now);
    return;
  }
  --t.StationCount;
  ShiftRowsDown(t, slot, t.StationCount + 1);
  FixIndicesAfterDelete(st.core, slot);
}

void SortStations(Station& st, bool by_height) {
  StationTable& t = st.table;
  TopNotice(st, "Ordering LATEST STATUS with latest last....", 14);
  SortStatusByTime(t);
  TopNotice(st, "Ordering POSITS list with latest last...", 14);
  if (by_height) TopNotice(st, "SORTING all DIGIS by HEIGHT...(takes time)", 14);
  for (int i = 1; i <= t.StationCount; ++i) {
    for (int j = i + 1; j <= t.StationCount; ++j) {
      if (!SwapNeeded(t, i, j, by_height)) continue;
      SwapRows(t, i, j);
      FollowSwap(st.core.WxBrowseSlot, i, j);
    }
  }
  if (st.hooks.ShowStatusRow) st.hooks.ShowStatusRow(st);
}

void ClearTables(Station& st) {
  StationTable& t = st.table;
  for (int i = 1; i <= t.StatusCount; ++i) t.StatusLines[At(i)] = Space(80);
  for (int i = 1; i <= t.StationCount; ++i) {
    t.StationLine[At(i)] = Space(80);
    t.StationPath[At(i)] = Space(StationTable::kPathWidth);
    t.StationCounters[At(i)] = Space(StationTable::kCounterWidth);
  }
  std::vector<std::string>& traffic = st.rx.TrafficLines;
  for (int i = 1; i <= st.core.MessageCapacity && At(i) < traffic.size(); ++i) traffic[At(i)] = Space(80);
  st.rx.TrafficIndex = 0;
  st.ui.LastKey.assign(1, 'L');
  t.MonitorCount = t.StationCount = t.StatusCount = 0;
  if (st.hooks.ClearMessages) st.hooks.ClearMessages(st);
}

}  // namespace tavro
