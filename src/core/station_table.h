// The table of heard stations and objects, the status lines and the
// monitor scroll-back. Rows are fixed-width text addressed by column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

struct Station;

struct StationTable {
  static constexpr int kLineWidth = 80;
  static constexpr int kPathWidth = 50;
  static constexpr int kCounterWidth = 23;

  int StationCapacity = 306;
  int StationCount = 0;
  std::vector<std::string> StationLine;      // 0..307, 80 characters
  std::vector<std::string> StationPath;      // 0..307, 50 characters
  std::vector<std::string> StationCounters;  // 0..308, 23 characters
  std::vector<float> StationTxTime;          // 0..306
  std::vector<int16_t> StationTxDecay;       // 0..306

  int StatusCapacity = 177;
  int StatusCount = 0;
  int StatusSlot = -1;
  std::vector<std::string> StatusLines;  // 0..178, 80 characters

  int MonitorCount = 0;
  std::vector<std::string> MonitorLines;  // 0..178, 80 characters
  std::string LastLoggedLine;
  int MonitorSaveRequest = 0;

  int NewStationFlag = 0;
  int ArraysFullShown = 0;

  // Sizes every row as at start-up (all blank, counts 0).
  void Create();
};

// Operations of the table; they set CurrentSlot / StatusSlot in the context.
void FindStation(Station& st, std::string_view call9);
void AddStation(Station& st, std::string_view call9);
void KillStation(Station& st, int slot);
void FindStatus(Station& st, std::string_view call9);
void AddStatus(Station& st, std::string_view call9);
void DeleteStatusRow(Station& st, int row);
void AddMonitorLine(Station& st, std::string_view line);
void SortStations(Station& st, bool by_height);
void ClearTables(Station& st);

struct LinePosition {
  char report_type = ' ';
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, west positive
  std::string symbol_code;  // table + symbol, two characters
};
LinePosition ParseLinePosition(std::string_view line);

// Age in hours (0..48) of the 8-character time field starting at column 11.
double ReportAge(const Station& st, std::string_view field8);

// The call padded or cut to the 9-character key.
std::string CallKey(std::string_view call);
// The first of rows 0..last whose columns 1-9 hold the call's key; -1 when none.
int FindKeyedRow(const std::vector<std::string>& rows, int last, std::string_view call);

}  // namespace tavro
