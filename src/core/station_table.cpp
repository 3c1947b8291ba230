/*
 * Keeps the rows of heard stations: finds, adds, deletes, sorts, resizes and blanks them. One slot
 * number names a station across five parallel arrays that share one slot map, so deleting or
 * sorting turns the map and mostly leaves the texts where they are. Searches use a key index,
 * which is synced with the rows before a search or a reordering. New stations go in at the end,
 * and a full table first drops slot 1. Slot 0 is the own station and stays out of deleting,
 * sorting and clearing.
 */
#include "core/station_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/cw.h"
#include "core/exchange_sort.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

namespace {

// A marker rather than a position: KillStation turns it into slot 1 and skips the uplinked-object
// test, so the row really goes.
constexpr int kOldestSlot = 999;
constexpr char kArraysFull[] = "Arrays full.  Beginning to overwrite old stns.  Use TAVROmax.EXE for more room.";

size_t At(int i) { return static_cast<size_t>(i); }

void SyncStationKeys(StationTable& t) { t.StationKeys.Sync(t.StationSlots, t.StationLine, t.StationCount); }

void SyncStatusKeys(StationTable& t) { t.StatusKeys.Sync(t.StatusSlots, t.StatusLines, t.StatusCount); }

// Copies all five arrays, as a slot's line, path, counters and transmit timing belong together.
void CopyRow(StationTable& t, int from, int to) {
  t.StationLine[At(to)] = t.StationLine[At(from)];
  t.StationPath[At(to)] = t.StationPath[At(from)];
  t.StationCounters[At(to)] = t.StationCounters[At(from)];
  t.StationTxTime[At(to)] = t.StationTxTime[At(from)];
  t.StationTxDecay[At(to)] = t.StationTxDecay[At(from)];
}

// Slots slot+1..StationCount move down one place without moving their rows;
// the old last slot keeps the text of its row, as copying row by row down
// the table would leave it.
void DeleteRow(StationTable& t, int slot) {
  const int last = t.StationCount--;
  // The searched slots end at the new count before the slots turn; the two
  // rows that cross that end are touched by the copy and looked at again.
  t.StationKeys.Sync(t.StationSlots, t.StationLine, t.StationCount);
  t.StationSlots.RotateDown(At(slot), At(last));
  // The turn leaves the deleted row's storage in the freed last slot, so it is overwritten from
  // the slot before. Deleting 2 of 5: old 3, 4, 5 become 2, 3, 4, and slot 5 then repeats slot 4.
  if (slot < last) CopyRow(t, last - 1, last);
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
  // AddStation has already counted the newcomer. At capacity 306, slots 2..306 become 1..305 and
  // the count falls to 305, the slot the newcomer takes; the old 305 is kept in 304.
  t.StationCount = t.StationCapacity;
  KillStation(st, kOldestSlot);
  double& limit = st.core.PathLengthLimit;
  // Each drop takes 3 % off: 39 becomes 37.83, and after 19 drops 21.86, where it stays. A limit
  // outside the range is left alone.
  if (limit > 22 && limit < 41) limit *= 0.97;
  if (!st.core.Dozing && !t.ArraysFullShown) ShowArraysFull(st);
}

// Positions above the deleted slot follow their rows down: with slot 4 deleted, a WxBrowseSlot of
// 7 becomes 6.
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

void SortStatusByTime(StationTable& t) {
  SyncStatusKeys(t);
  const SlotRows<std::string>& rows = t.StatusLines;
  std::vector<uint64_t> keys(At(std::max(t.StatusCount, 0)) + 1, 0);
  // Column 11 is where AddStatus puts the stamp. Element 0 is filler, so keys are numbered like
  // slots.
  for (int i = 1; i <= t.StatusCount; ++i) keys[At(i)] = TextKey(MidView(rows[At(i)], 11, 6));
  ExchangeSort(std::move(keys), [&t](int i, int j) { t.StatusSlots.Swap(At(i), At(j)); });
}

// The sort key of a row: its time (lowest first), or its antenna height
// (highest first, so the key is turned round).
uint64_t StationSortKey(const std::string& row, bool by_height) {
  constexpr uint64_t kTop = 257ull * 257 * 257 * 257 * 257 * 257;
  if (by_height) return kTop - TextKey(MidView(row, 42, 2));
  // One column later than in a status line, because column 11 of a station row holds its type
  // character.
  return TextKey(MidView(row, 12, 6));
}

// Keeps an index on its row when slots i and j trade places: 5 becomes 9 when 5 and 9 are swapped.
// The else stops it from being turned straight back.
void FollowSwap(int& index, int i, int j) {
  if (index == i) {
    index = j;
  } else if (index == j) {
    index = i;
  }
}

}  // namespace

// The five station arrays share one slot map, so a single turn or swap moves them together. Just
// the two line arrays carry a key index, since they hold the calls.
StationTable::StationTable() {
  StationLine.Bind(&StationSlots, &StationKeys);
  StationPath.Bind(&StationSlots, nullptr);
  StationCounters.Bind(&StationSlots, nullptr);
  StationTxTime.Bind(&StationSlots, nullptr);
  StationTxDecay.Bind(&StationSlots, nullptr);
  StatusLines.Bind(&StatusSlots, &StatusKeys);
}

void StationTable::Create() {
  CreateStationRows();
  StatusLines.assign(179, std::string(kLineWidth, ' '));
  StatusSlots.Reset(At(StatusCapacity));
  StatusKeys.Reset(StatusLines.size());
  MonitorLines.assign(179, std::string(kLineWidth, ' '));
  StationCount = StatusCount = MonitorCount = 0;
}

void StationTable::CreateStationRows() {
  StationCapacity = std::clamp(StationCapacity, 2, kMaxCapacity);
  // Even the shortest arrays need an element at StationCapacity itself: when a full table drops a
  // row, DeleteRow copies into that slot.
  const size_t rows = At(StationCapacity) + 1;
  StationLine.assign(rows + 1, std::string(kLineWidth, ' '));
  StationPath.assign(rows + 1, std::string(kPathWidth, ' '));
  StationCounters.assign(rows + 2, std::string(kCounterWidth, ' '));
  StationTxTime.assign(rows, 0.0f);
  StationTxDecay.assign(rows, 8);
  StationSlots.Reset(At(StationCapacity));
  StationKeys.Reset(StationLine.size());
  StationCount = 0;
}

void ResizeStations(Station& st, int capacity) {
  StationTable& t = st.table;
  capacity = std::clamp(capacity, 2, StationTable::kMaxCapacity);
  if (capacity == t.StationCapacity) return;
  struct Kept {
    std::string line, path, counters;
    float tx_time;
    int16_t tx_decay;
  };
  // The last usable slot is capacity - 1. Shrinking from 305 stations to capacity 100 keeps slots
  // 0..99 and drops the higher ones. The rows are copied out first because CreateStationRows
  // blanks everything.
  const int keep = std::clamp(std::min(t.StationCount, capacity - 1), 0, static_cast<int>(t.StationTxTime.size()) - 1);
  std::vector<Kept> rows;
  for (int i = 0; i <= keep; ++i)
    rows.push_back({t.StationLine[At(i)], t.StationPath[At(i)], t.StationCounters[At(i)], t.StationTxTime[At(i)],
                    t.StationTxDecay[At(i)]});
  t.StationCapacity = capacity;
  t.CreateStationRows();
  for (int i = 0; i <= keep; ++i) {
    Kept& k = rows[At(i)];
    t.StationLine[At(i)] = std::move(k.line);
    t.StationPath[At(i)] = std::move(k.path);
    t.StationCounters[At(i)] = std::move(k.counters);
    t.StationTxTime[At(i)] = k.tx_time;
    t.StationTxDecay[At(i)] = k.tx_decay;
  }
  t.StationCount = keep;
}

std::string CallKey(std::string_view call) { return Fit(call, 9); }

// Leaves the row nine characters long, so the caller has to fill it up to its width again, as
// AddStation does.
void WriteCallKey(std::string& row, std::string_view call) {
  row.assign(call.substr(0, 9));
  row.resize(9, ' ');
}

int FindStationFrom(Station& st, std::string_view call9, int first_slot) {
  StationTable& t = st.table;
  SyncStationKeys(t);
  return t.StationKeys.Find(t.StationSlots, call9, first_slot);
}

// CurrentSlot becomes -1 when the call is not found, and 0 when it is the own station's.
void FindStation(Station& st, std::string_view call9) { st.core.CurrentSlot = FindStationFrom(st, call9, 0); }

// Works in two steps, stage 0 for the index bucket and a later call for the rows it leads to. The
// index is not synced here, so the result serves as a hint for loading memory and not as a search.
void PrefetchStation(const Station& st, std::string_view call9, int stage) {
  const StationTable& t = st.table;
  if (stage == 0) {
    t.StationKeys.PrefetchBucket(call9);
    return;
  }
  const int row = t.StationKeys.PrefetchRows(t.StationSlots, call9, t.StationLine);
  if (row < 0) return;
  t.StationPath.PrefetchStored(At(row));
  t.StationCounters.PrefetchStored(At(row));
}

// Makes no search of its own: a call already in the table would get a second row, so look it up
// first.
void AddStation(Station& st, std::string_view call9) {
  StationTable& t = st.table;
  t.NewStationFlag = -1;
  ++t.StationCount;
  if (t.StationCount >= t.StationCapacity) {
    MakeRoom(st);
  } else {
    SendCw(st, "N");
  }
  // Read only now, since MakeRoom may have lowered the count.
  const int slot = t.StationCount;
  st.core.CurrentSlot = slot;
  // Written into the rows' own buffers: on a busy feed nearly every packet
  // brings a new station.
  std::string& line = t.StationLine[At(slot)];
  WriteCallKey(line, call9);
  // Columns: call 1-9, blank 10, type 11, stamp 12-18, a zero position 19-37, then blanks. Other
  // code reads the row by these columns.
  line += " @";
  line += st.core.UtcStamp;
  line += "0000.00N/00000.00W/";
  line.resize(StationTable::kLineWidth, ' ');
  t.StationCounters[At(slot)].assign(StationTable::kCounterWidth, ' ');
  t.StationPath[At(slot)].assign(StationTable::kPathWidth, ' ');
  t.StationTxTime[At(slot)] = 0;
  t.StationTxDecay[At(slot)] = 8;
}

void KillStation(Station& st, int slot, bool everywhere) {
  StationTable& t = st.table;
  const bool oldest = slot == kOldestSlot;
  if (oldest) slot = 1;
  // Slot 0 is the own station and is never deleted.
  if (slot < 1 || slot > t.StationCount) return;
  if (!oldest && everywhere && IsUplinkedObject(st, slot)) {
    // The row keeps its slot, so no index needs fixing. As it no longer carries "+", a second kill
    // deletes it.
    SetChar(t.StationLine[At(slot)], 11, '_');
    t.StationTxDecay[At(slot)] = 8;
    t.StationTxTime[At(slot)] = static_cast<float>(st.core.Now);
    return;
  }
  DeleteRow(t, slot);
  FixIndicesAfterDelete(st.core, slot);
}

bool IsUplinkedObject(const Station& st, int slot) {
  const StationTable& t = st.table;
  return slot >= 1 && slot <= t.StationCount && CharAt(t.StationLine[At(slot)], 11) == '+';
}

void SortStations(Station& st, bool by_height) {
  StationTable& t = st.table;
  ShowNotice(st, "Ordering LATEST STATUS with latest last....", 14);
  SortStatusByTime(t);
  ShowNotice(st, "Ordering POSITS list with latest last...", 14);
  if (by_height) ShowNotice(st, "SORTING all DIGIS by HEIGHT...(takes time)", 14);
  // Synced before the slots are swapped, so the index starts from the present order.
  SyncStationKeys(t);
  const SlotRows<std::string>& rows = t.StationLine;
  std::vector<uint64_t> keys(At(std::max(t.StationCount, 0)) + 1, 0);
  for (int i = 1; i <= t.StationCount; ++i) keys[At(i)] = StationSortKey(rows[At(i)], by_height);
  ExchangeSort(std::move(keys), [&](int i, int j) {
    t.StationSlots.Swap(At(i), At(j));
    FollowSwap(st.core.WxBrowseSlot, i, j);
  });
}

void ClearTables(Station& st) {
  StationTable& t = st.table;
  // The counts bound these loops, so they are zeroed last. Monitor texts stay and only their count
  // is reset.
  for (int i = 1; i <= t.StatusCount; ++i) t.StatusLines[At(i)] = Space(80);
  for (int i = 1; i <= t.StationCount; ++i) {
    t.StationLine[At(i)] = Space(80);
    t.StationPath[At(i)] = Space(StationTable::kPathWidth);
    t.StationCounters[At(i)] = Space(StationTable::kCounterWidth);
  }
  std::vector<std::string>& traffic = st.table.TrafficLines;
  // MessageCapacity is a separate setting, so the size test keeps the loop inside the traffic
  // rows.
  for (int i = 1; i <= st.core.MessageCapacity && At(i) < traffic.size(); ++i) traffic[At(i)] = Space(80);
  st.table.TrafficIndex = 0;
  st.core.LastKey.assign(1, 'L');
  t.MonitorCount = t.StationCount = t.StatusCount = 0;
}

}  // namespace tavro
