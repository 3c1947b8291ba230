// Direction finding: bearings from a DF unit (Doppler Systems, DFjr,
// NOVADF) or the operator, as the DF report of the own position.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// Sums of bearings read in one poll.
struct BearingSums {
  double x = 0, y = 0;
  int n = 0;
  void Add(double bearing);
};

// Bearings of a Doppler Systems or DFjr unit: one a line, the number after
// "%" or the whole line; 361 and above skipped.
void AddBearingLine(BearingSums& sums, std::string_view line);
// NOVADF: one character a bearing, in steps of 22.5 degrees.
void AddNovadfBearings(BearingSums& sums, std::string_view chars);

// Reads the unit into WorkLine: channel 1 the TNC port (DSR mode), 2 the device port.
void ReadDfUnit(Station& st, int channel, double poll_age);
// Writes bearing/NRQ and the tag into the record from column 45. True when
// the fix was filed as a station of its own (CurrentSlot, WorkLine).
bool FormatDfReport(Station& st, int bearing, int hits, int quality, const std::string& tag, std::string& record);
// A DFjr bearing line ("%" + bearing + quality) on the TNC port.
bool DecodeDfLine(Station& st, const std::string& line);
// The INPUT "DF" entry on the own row.
void EnterDfReport(Station& st, std::string& record);
// A bearing answer ("45", "45R" relative, "10M" magnetic) as three digits.
std::string ConvertBearing(Station& st, const std::string& answer);
// The hourly check: a manual report older than two hours is cancelled.
void ExpireDfReport(Station& st);

}  // namespace tavro
