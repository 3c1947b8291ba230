/*
 * Turns direction-finder bearings into a report written into a fixed-column station record.
 * Bearings are summed as unit vectors in BearingSums, whose direction gives the mean and whose
 * length gives the quality; FormatDfReport then writes both behind column 44. They come from
 * polling a port (ReadDfUnit) or from a line already received (DecodeDfLine). Reports typed by the
 * operator are written by EnterDfReport itself and are the ones ExpireDfReport later cancels.
 */
#include "devices/df_unit.h"

#include <algorithm>
#include <cmath>

#include "console/prompts.h"
#include "core/cw.h"
#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/line_framer.h"
#include "map/map_state.h"
#include "platform/serial.h"
#include "tx/own_reports.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

constexpr int kFlooded = 254;
constexpr int kDiscardStep = 80;
constexpr int kFewBytes = 8;
constexpr double kLineWindow = 2;
constexpr double kExpiry = 7200;
constexpr int kDoppler = 99;
constexpr int kDfJr = 98;
constexpr int kNovadf = 1;

SerialChannel* Channel(Station& st, int channel) {
  return PortChannel(st, channel == 1 ? st.settings.TncPortName : st.settings.DevicePortName);
}

// A backlog is thrown away 80 bytes at a time until fewer than 254 wait, so 300 become 220. With
// fewer than 8 waiting, the unit gets one second to send more.
void PrepareBytes(Station& st, SerialChannel* port) {
  while (WaitingBytes(port) >= kFlooded) port->Read(kDiscardStep);
  if (WaitingBytes(port) < kFewBytes) st.platform.host->Wait(1);
}

// Every whole line that waits is read, however short ("%0" + CR is
// three bytes); a line still coming stays in the framer for the next poll.
void ReadDopplerLines(Station& st, SerialChannel* port, BearingSums& sums) {
  LineFramer& f = st.devices.df.framer;
  // Bounds the loop, so that a unit sending without pause cannot hold the station here.
  const double end = st.platform.clock->Monotonic() + kLineWindow;
  while (st.platform.clock->Monotonic() < end) {
    const int waiting = WaitingBytes(port);
    if (waiting <= 0) break;
    const std::string bytes = port->Read(waiting);
    std::string_view rest = bytes;
    size_t used = 0;
    while (auto line = FeedLine(f, rest, &used)) {
      AddBearingLine(sums, *line);
      rest.remove_prefix(used);
    }
  }
}

// Undoes the turn made in BearingSums::Add: y is the east part, x the north part. atan covers only
// half a circle, so the sign of y picks the half. A bearing of 90 has x near 0 and gives 90.
int MeanBearing(const BearingSums& s) {
  if (s.y == 0 && s.x == 0) return 0;
  return static_cast<int>((s.y > 0 ? 90 : 270) - std::atan(s.x / s.y) * 57.3);
}

// Squared length of the sum over n squared: 8 when all bearings agree, 4 for two at right angles,
// 0 for two opposite ones. n must not be 0.
int Quality(const BearingSums& s) {
  const double n = s.n;
  // The small margin keeps bearings that all agree at 8 despite rounding.
  return std::min(8, static_cast<int>((s.x * s.x + s.y * s.y) / (n * n) * 8 + 1e-9));
}

std::string DfTag(const Station& st) { return st.settings.DfUnitKind == kNovadf ? "/NOVADF DF" : "/DSInc DF"; }

int RangeDigit(const Station& st) {
  const double range = std::max(1.0, st.map.MapRange);
  // A range of 8 gives 3, and 1024 gives 0. The small addition keeps exact powers of two from
  // being truncated to the digit below.
  return static_cast<int>(std::log2(range) + 0.00001) % 10;
}

// A moving station with its GPS on the TNC port files each fix as a row of its own.
void FileAsStation(Station& st, std::string& record) {
  const std::string own = Left(st.table.StationLine[0], 9);
  int end = Instr(own, "-");
  if (end == 0) end = Instr(own, " ");
  if (end == 0) end = 10;
  // Up to three characters before the "-" or blank, then the running number: "N0CALL-9" with count
  // 5 gives "ALL5".
  const std::string name = CallKey(Mid(own, std::max(1, end - 3), std::min(3, end - 1)) + NumText(++st.devices.df.DfFixCount));
  std::string line = Fit(name + " *" + Mid(record, 12), StationTable::kLineWidth);
  SetMid(line, 42, "000");
  AddStation(st, name);
  // Set last, because ReadDfUnit passes WorkLine itself as record.
  st.core.WorkLine = line;
}

void ReportDueNow(Station& st) { st.tx.PositionDueTime = st.core.Now; }

}  // namespace

// Adding vectors instead of degrees lets bearings on either side of north average near north, not
// near 180.
void BearingSums::Add(double bearing) {
  const double a = 1.5706806 - bearing / 57.3;
  x += std::sin(a);
  y += std::cos(a);
  ++n;
}

void AddBearingLine(BearingSums& sums, std::string_view line) {
  const int pct = Instr(line, "%");
  const std::string_view number = pct > 0 ? MidView(line, pct + 1) : line;
  // Noise that is no number is no bearing of north.
  const std::string digits = Trim(number);
  if (digits.empty() || digits[0] < '0' || digits[0] > '9') return;
  const double b = Val(number);
  if (b >= 361 || b < 0) return;
  sums.Add(b);
}

void AddNovadfBearings(BearingSums& sums, std::string_view chars) {
  for (char ch : chars) {
    const int code = static_cast<unsigned char>(ch);
    // Sixteen points of 22.5 degrees in two ranges, the second counted backwards: 'D' and 'l' both
    // give 90.
    if (code >= '@' && code <= 'O') sums.Add((code - 64) * 22.5);
    else if (code >= '`' && code <= 'o') sums.Add((112 - code) * 22.5);
  }
}

// Adds the vehicle's heading, so bearing must be relative to it: 300 with a heading of 90 gives
// 30. With 8 hits, range 8 and quality 7 the report reads "030/837"; hits and quality must be
// single digits to keep these columns. When true is returned the result to use is in WorkLine, not
// in record.
bool FormatDfReport(Station& st, int bearing, int hits, int quality, const std::string& tag, std::string& record) {
  bearing += static_cast<int>(st.map.OwnHeading);
  if (bearing > 360) bearing -= 360;
  if (bearing == 0) bearing = 1;
  const std::string report = Digits(bearing, 3) + "/" + NumText(hits) + NumText(RangeDigit(st)) + NumText(quality);
  SetChar(record, 37, '\\');
  record = Fit(Left(record, 44) + "/" + report + tag, StationTable::kLineWidth);
  ShowNotice(st, "DF Bearing and Hits-Quality = " + report, 13);
  if (st.settings.GpsViaTnc == 0 || Val(MidView(record, 42, 3)) == 0) return false;
  FileAsStation(st, record);
  return true;
}

void ReadDfUnit(Station& st, int channel, double poll_age) {
  SerialChannel* port = Channel(st, channel);
  if (!port || !port->IsOpen()) return;
  PrepareBytes(st, port);
  BearingSums sums;
  int hits = 0;
  const int kind = st.settings.DfUnitKind;
  if (kind == kDoppler || kind == kDfJr || channel == 1) {
    ReadDopplerLines(st, port, sums);
    // Each line counts as four hits: three lines at a refresh rate of 2 give 12 / 2 = 6.
    hits = 4 * sums.n;
  } else {
    AddNovadfBearings(sums, port->Read(WaitingBytes(port)));
    hits = sums.n;
  }
  if (sums.n == 0) return;
  const double rate = std::max(1.0, st.settings.DeviceRefreshRate);
  const int n = std::min(8, static_cast<int>(hits / rate));
  // Reading may have taken seconds, and ReportDueNow uses this time.
  st.core.Now = st.platform.clock->Now();
  FormatDfReport(st, MeanBearing(sums), n, Quality(sums), DfTag(st), st.core.WorkLine);
  if (poll_age > st.tx.DeviceTxRate) ReportDueNow(st);
}

bool DecodeDfLine(Station& st, const std::string& line) {
  const int pct = Instr(line, "%");
  if (pct == 0) return false;
  const double bearing = Val(Mid(line, pct + 1, 3));
  // Still true: the line was a DF line, though it gives no report.
  if (bearing >= 361 || Trim(Mid(line, pct + 1, 3)).empty()) return true;
  BearingSums sums;
  sums.Add(bearing);
  const double rate = std::max(1.0, st.settings.DeviceRefreshRate);
  // In "%090/7" the bearing is the three characters after "%", and the quality stands two past its
  // first blank-free end, at pct + 5.
  const int quality = std::clamp(IVal(Mid(line, pct + 5, 1)), 0, 8);
  std::string record = st.table.StationLine[0];
  st.core.CurrentSlot = 0;
  if (FormatDfReport(st, MeanBearing(sums), std::min(8, static_cast<int>(4 / rate)), quality, "/DSInc DF", record)) {
    st.core.PrevLine = st.core.WorkLine;  // filed as a station of its own
  } else {
    st.core.PrevLine = record;
  }
  st.core.CommitRequest = -1;
  return true;
}

// "45R" with a heading of 350 gives 395, wrapped to "035". Text without a number gives "000",
// which EnterDfReport takes as a cancel.
std::string ConvertBearing(Station& st, const std::string& answer) {
  const std::string a = UCase(Trim(answer));
  double b = Val(a);
  const char last = a.empty() ? ' ' : a.back();
  if (last == 'R') {
    if (st.map.OwnHeading == 0) {
      ShowNotice(st, " Vehicle HEADING is ZERO!  Use INPUT-MY-HEADING to set!", 12);
      Beep(st, 1);
      st.platform.host->Wait(2);
      b = 0;
    } else {
      b += st.map.OwnHeading;
    }
  } else if (last == 'M') {
    b += st.settings.MagVar;
  }
  if (b > 360) b -= 360;
  if (b < 0) b += 360;
  return Digits(static_cast<long>(b), 3);
}

void EnterDfReport(Station& st, std::string& record) {
  const std::string answer = AskWithDefault(st, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)", "0");
  if (Trim(answer).empty()) return;
  if (Trim(answer) == "0") {
    SetMid(record, 38, "DFS" + PhgDigits(st, 0) + "/");
    record = Fit(Left(record, 44) + "/       /", StationTable::kLineWidth);
    return;
  }
  const std::string bearing = ConvertBearing(st, answer);
  if (bearing == "000") return;
  std::string q = Left(Trim(AskWithDefault(st, "Enter Quality (1 to 8) [8]", "8")), 1);
  if (q.empty()) q = "8";
  if (q[0] < '0' || q[0] > '9') q = "?";
  SetChar(record, 37, '\\');
  // Measured hits are capped at 8, so the 9 marks a bearing entered by hand.
  record = Fit(Left(record, 44) + "/" + bearing + "/9" + NumText(RangeDigit(st)) + q + "/DFreport", StationTable::kLineWidth);
  st.devices.df.DfReportTime = st.core.Now;
  ReportDueNow(st);
  st.tx.PositionPeriod = 5;
}

void ExpireDfReport(Station& st) {
  DfState& df = st.devices.df;
  // fabs also expires the report when the clock was set back by more than two hours.
  if (df.DfReportTime == 0 || std::fabs(st.core.Now - df.DfReportTime) <= kExpiry) return;
  std::string& own = st.table.StationLine[0];
  own = Fit(Left(own, 37) + "Beam heading canceled after 2 hours", StationTable::kLineWidth);
  df.DfReportTime = 0;
}

}  // namespace tavro
