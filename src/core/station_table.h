// The table of heard stations and objects, the status lines and the
// monitor scroll-back. Rows are fixed-width text addressed by column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/slot_rows.h"

namespace tavro {

struct Station;

// Rows indexed 0..size()-1 like a vector, where rows 1..span scroll: moving
// them up one place shifts where row 1 is kept instead of moving the rows.
class ScrollingRows {
 public:
  explicit ScrollingRows(size_t span) : span_(span) {}
  void assign(size_t count, const std::string& row) {
    rows_.assign(count, row);
    start_ = 0;
  }
  size_t size() const { return rows_.size(); }
  std::string& operator[](size_t i) { return rows_[Slot(i)]; }
  const std::string& operator[](size_t i) const { return rows_[Slot(i)]; }
  // Rows 2..span become rows 1..span-1; the old row 1 becomes row span.
  void ScrollUp() {
    if (rows_.size() > span_) start_ = start_ + 1 == span_ ? 0 : start_ + 1;
  }

 private:
  size_t Slot(size_t i) const {
    if (i == 0 || i > span_ || rows_.size() <= span_) return i;
    const size_t k = i - 1 + start_;
    return 1 + (k >= span_ ? k - span_ : k);
  }
  std::vector<std::string> rows_;
  size_t span_;
  size_t start_ = 0;
};

struct StationTable {
  StationTable();
  StationTable(const StationTable& o) : StationTable() { *this = o; }
  StationTable& operator=(const StationTable&) = default;

  static constexpr int kLineWidth = 80;
  static constexpr int kDefaultCapacity = 306;
  static constexpr int kMaxCapacity = 50000;
  static constexpr int kPathWidth = 50;
  static constexpr int kCounterWidth = 23;

  int StationCapacity = kDefaultCapacity;
  int StationCount = 0;
  // A larger table asked for: on the command line (0 none), which wins over
  // the configuration's (0 when the file has none).
  int RequestedCapacity = 0;
  int ConfiguredCapacity = 0;
  // Rows 0..capacity+1 (counters to capacity+2, transmit times and decays
  // to capacity); shown for the 306-row table.
  SlotRows<std::string> StationLine;      // 0..307, 80 characters
  SlotRows<std::string> StationPath;      // 0..307, 50 characters
  SlotRows<std::string> StationCounters;  // 0..308, 23 characters
  SlotRows<float> StationTxTime;          // 0..306
  SlotRows<int16_t> StationTxDecay;       // 0..306

  int StatusCapacity = 177;
  int StatusCount = 0;
  int StatusSlot = -1;
  SlotRows<std::string> StatusLines;  // 0..178, 80 characters

  static constexpr int kMonitorTop = 176;  // rows kept before the oldest scrolls off
  int MonitorCount = 0;
  ScrollingRows MonitorLines{kMonitorTop};  // 0..178, 80 characters
  // Traffic between other stations and DX-cluster mail, rows 1..40.
  std::vector<std::string> TrafficLines = std::vector<std::string>(41, std::string(80, ' '));
  int TrafficIndex = 0;
  int TrafficChanged = 0;  // a row was added since the traffic page was last listed
  std::string LastLoggedLine;
  int MonitorSaveRequest = 0;
  long MonitorLinesAdded = 0;  // every line ever added, so a log can take only the new ones

  int NewStationFlag = 0;
  int ArraysFullShown = 0;

  // Sizes every row as at start-up (all blank, counts 0), for
  // StationCapacity rows (kept within 2..kMaxCapacity).
  void Create();
  // The station rows alone, for StationCapacity rows; StationCount 0.
  void CreateStationRows();

  // Where each slot's row is kept, and the calls of the rows in use.
  SlotMap StationSlots;
  RowKeyIndex StationKeys;
  SlotMap StatusSlots;
  RowKeyIndex StatusKeys;
};

// Operations of the table; they set CurrentSlot / StatusSlot in the context.
void FindStation(Station& st, std::string_view call9);
void AddStation(Station& st, std::string_view call9);
// Deletes the row; with everywhere, an own uplinked object ("+") is marked
// killed ("_") and sent as such instead.
void KillStation(Station& st, int slot, bool everywhere = false);
// An own object being uplinked ("+" in column 11).
bool IsUplinkedObject(const Station& st, int slot);
void FindStatus(Station& st, std::string_view call9);
void AddStatus(Station& st, std::string_view call9);
void DeleteStatusRow(Station& st, int row);
void AddMonitorLine(Station& st, std::string_view line);
void SortStations(Station& st, bool by_height);
// The station, status and traffic rows; the message side clears its own
// (ClearMessages).
void ClearTables(Station& st);
// Gives the table room for capacity rows (2..kMaxCapacity), keeping the own
// row and as many entries as fit.
void ResizeStations(Station& st, int capacity);

struct LinePosition {
  char report_type = ' ';
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, west positive
  std::string symbol_code;  // table + symbol, two characters
};
LinePosition ParseLinePosition(std::string_view line);

// Age in hours (0..48) of the 8-character time field starting at column 11.
double ReportAge(const Station& st, std::string_view field8);

// The first slot from first_slot to StationCount whose columns 1-9 hold the
// call's key, else -1 (CurrentSlot is left alone).
int FindStationFrom(Station& st, std::string_view call9, int first_slot);

// The call padded or cut to the 9-character key.
std::string CallKey(std::string_view call);
// The row becomes the call's key alone (its buffer kept).
void WriteCallKey(std::string& row, std::string_view call);

}  // namespace tavro
