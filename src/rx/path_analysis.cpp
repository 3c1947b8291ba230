#include "rx/path_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string_view>
#include <utility>

#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/alert_line.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Where the path checks look, found in one pass over the line: the first
// "*", the first "WIDE" and the first "GATE" from column gate_from on
// (1-based columns, 0 when none).
struct PathMarks {
  int star = 0;
  int wide = 0;
  int gate = 0;
};

PathMarks FindPathMarks(std::string_view line, int gate_from) {
  PathMarks m;
  const size_t star = line.find('*');
  if (star != std::string_view::npos) m.star = static_cast<int>(star) + 1;
  if (gate_from < 1) gate_from = 1;
  // Both words end in "E": its places are the only candidates.
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  for (const char* p = line.size() >= 4 ? begin + 3 : end; p < end && (m.wide == 0 || m.gate == 0); ++p) {
    p = static_cast<const char*>(std::memchr(p, 'E', static_cast<size_t>(end - p)));
    if (!p) break;
    const int col = static_cast<int>(p - begin) - 2;
    if (m.wide == 0 && p[-3] == 'W' && p[-2] == 'I' && p[-1] == 'D') m.wide = col;
    if (m.gate == 0 && col >= gate_from && p[-3] == 'G' && p[-2] == 'A' && p[-1] == 'T') m.gate = col;
  }
  return m;
}

// Hops used of the first WIDEn-N of the line: n - N.
int WideHopsUsed(std::string_view line, int w) {
  if (w == 0 || CharAt(line, w + 5) != '-') return 0;
  return DigitValue(CharAt(line, w + 4)) - DigitValue(CharAt(line, w + 6));
}

bool TooLong(std::string_view line, const PathMarks& m, int s, int payload_start, double limit) {
  if (limit == 0) return false;
  if (m.star > s + 8 + limit && m.star < payload_start) return true;
  return WideHopsUsed(line, m.wide) > limit / 10.0;
}

// The first digipeater of the header: after the first "," near the source
// call, else after the first ">"; it ends at one of ",:*/>".
// The call is found padded to 9 characters; empty when there is none.
std::string_view FirstDigipeater(const std::string& line, int s) {
  int comma = Instr(line, ",", s);
  int q = comma + 1;
  if (comma == 0 || q > s + 11) q = Instr(line, ">", s + 1) + 1;
  if (q <= 1) return {};
  for (int end = q + 3; end <= q + 9; ++end) {
    const char c = CharAt(line, end);
    if (c == ',' || c == ':' || c == '*' || c == '/' || c == '>') return MidView(line, q, end - q);
  }
  return {};
}

// Degrees as the position columns write them, appended to out: 2 (or 3)
// digits of degrees, minutes with two decimals, hemisphere letter.
void AppendCoordinate(std::string& out, double degrees, int degree_digits, char positive, char negative) {
  const char hemisphere = degrees < 0 ? negative : positive;
  long hundredths = std::lround(std::fabs(degrees) * 6000);
  const long whole = hundredths / 6000;
  hundredths %= 6000;
  AppendDigits(out, whole, degree_digits);
  AppendDigits(out, hundredths / 100, 2);
  out += '.';
  AppendDigits(out, hundredths % 100, 2);
  out += hemisphere;
}

// Columns 19 on of the row: latitude, "\", longitude with the hundredths
// blanked, then ".vicinity"; written in the row's own buffer.
void WriteVicinity(std::string& row, double lat, double lon) {
  row.resize(std::min<size_t>(row.size(), 18));
  const int before = static_cast<int>(row.size());
  AppendCoordinate(row, lat, 2, 'N', 'S');
  row += '\\';
  AppendCoordinate(row, lon, 3, 'W', 'E');
  SetMid(row, before + 6, "  ");
  SetMid(row, before + 16, "  ");
  row += ".vicinity";
  row.resize(StationTable::kLineWidth, ' ');
}

}  // namespace

bool PathTooLong(const std::string& line, int s, int payload_start, double limit) {
  if (limit == 0) return false;
  return TooLong(line, FindPathMarks(line, static_cast<int>(line.size()) + 1), s, payload_start, limit);
}

bool StopOnPath(Station& st) {
  RxState& rx = st.rx;
  const std::string& line = rx.Line;
  const PathMarks marks = FindPathMarks(line, rx.SourceEnd);
  rx.PathTooLong = 0;
  if (TooLong(line, marks, rx.SourceEnd, rx.PayloadStart, st.core.PathLengthLimit)) {
    rx.PathTooLong = -1;
    rx.DecodeMark = ">>>*";
  }
  if (marks.gate > 0) {
    rx.HeardMark = 'g';
    if (rx.HfGateFilter) {
      rx.DecodeMark = "GFL*";
      DrawAlertLine(st, 12);
      return true;
    }
  }
  if (CharAt(line, rx.PayloadStart - 2) == '/' && CharAt(line, rx.PayloadStart - 1) == 'H') rx.HeardMark = 'h';
  return rx.PathTooLong && CharAt(line, rx.PayloadStart + 1) != ':';
}

void OwnPacketHeard(Station& st) {
  RxState& rx = st.rx;
  if (!st.settings.SpaceMode) return;
  const int star = Instr(rx.Line, "*", rx.SourceEnd + 2);
  if (star == 0 || star >= rx.PayloadStart) return;
  rx.DigipeatSuccess = -1;
  rx.DigipeatTime = st.core.Now;
  ShowNotice(st, " YOUR PACKET WAS DIGIPEATED!!  EVERYONE ELSE SHOULD SEE YOU TOO! ", 13);
  SendCw(st, "HI HI HI");
  rx.OwnDigipeatHeard = -1;
}

bool VicinityPlace(Station& st, const std::string& line, int source_end, int payload_start) {
  (void)payload_start;
  const int slot = st.core.CurrentSlot;
  if (st.rx.VicinityOff || slot < 1 || slot > st.table.StationCount) return false;
  const std::string_view digi = FirstDigipeater(line, source_end);
  if (digi.empty()) return false;
  const int row = FindStationFrom(st, digi, 1);
  if (row < 0) return false;
  const std::string& digi_line = std::as_const(st.table.StationLine)[static_cast<size_t>(row)];
  double range = 6;
  const int brace = Instr(digi_line, "{", 38);
  if (brace > 0) range = Val(Mid(digi_line, brace + 1)) / 1600;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double offset = (unit(st.core.Random) - 0.5) * range / 60;
  const LinePosition at = ParseLinePosition(digi_line);
  const double lat = at.lat + offset;
  const double lon = at.lon + offset;
  if (std::fabs(lat + lon) <= 10) return false;
  WriteVicinity(st.table.StationLine[static_cast<size_t>(slot)], lat, lon);
  return true;
}

}  // namespace tavro
