// The texts of the reports the station sends about itself: position,
// status and own objects, in the format chosen in the FORMATS menu.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

struct PositionReport {
  std::string payload;
  bool position_set = false;  // the own position is not still "0000"
  bool changed = false;       // more than the extension differs from the last
};

// Builds the own position report; refreshes GridSquare, the record's time
// stamp of a fixed station and LastPositionReport.
PositionReport BuildPositionReport(Station& st);
// The status payload, or "" when the status text is "NONE".
std::string BuildStatusReport(Station& st);
// The report of the own object in slot.
std::string BuildObjectReport(Station& st, int slot);

// The compressed position of a station record followed by its comment.
std::string CompressPosition(std::string_view record);
// Six-character Maidenhead locator (latitude north, longitude west positive).
std::string ComputeGridSquare(double lat, double lon_west);
// Radio range in miles of a "PHG####" text; 10 when the text is not PHG.
double PhgRangeMiles(std::string_view ext);

// The dialog "Enter your STATUS text".
void EnterStatusText(Station& st);
// The four digits of the PHG (kind 1) or DFS (kind 0) questions.
std::string PhgDigits(Station& st, int kind);
// The PHG (kind 1) or DFS (kind 0) extension dialog, written into record.
void EnterPhg(Station& st, int kind, std::string& record);

}  // namespace tavro
