// The status lines of the stations and the scroll-back of other traffic.
#include <algorithm>

#include "core/cw.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"

namespace tavro {

namespace {

constexpr int kMonitorTop = StationTable::kMonitorTop;

size_t At(int i) { return static_cast<size_t>(i); }

void ScrollMonitorLines(StationTable& t) {
  const std::string& logged = t.LastLoggedLine;
  if (logged.empty() || t.MonitorLines[1] == logged || t.MonitorLines[2] == logged) t.MonitorSaveRequest = -1;
  t.MonitorCount = kMonitorTop;
  t.MonitorLines.ScrollUp();
}

void PrintMonitorLine(Station& st, std::string_view line) {
  Printer* printer = st.platform.printer;
  const int mode = st.settings.PrintMode;
  if (!printer) return;
  const char type = CharAt(line, 18);
  if (type == ':') {
    const bool bulletin = Instr(line, ">B", 5) > 0 || Instr(line, " B", 5) > 0;
    if ((mode & 2) && !bulletin) printer->PrintLine(RTrim(line));
  } else if (type == '>' || type == '@' || type == '/') {
    if (mode & 8) printer->PrintLine(line);
  }
}

// The first " %" from column 19 on (its column), 0 when none. Found by the
// rare '%' first: a line holds far more blanks.
int CueColumn(std::string_view line) {
  for (size_t p = line.find('%', 19); p != std::string_view::npos; p = line.find('%', p + 1))
    if (line[p - 1] == ' ') return static_cast<int>(p);
  return 0;
}

// " %" in the text carries a word to be sounded in Morse.
void SoundMonitorCue(Station& st, std::string_view line) {
  const int k = CueColumn(line);
  if (k == 0) return;
  const int blank = Instr(line, " ", k + 3);
  const int last = blank > 0 ? blank - 1 : static_cast<int>(line.size()) - 1;
  const std::string word = Mid(line, k + 2, last - (k + 2) + 1);
  if (!word.empty()) SendCw(st, word);
}

// The rows above move down a slot without moving their texts; the last is
// blanked.
void CloseStatusGap(Station& st, int row) {
  StationTable& t = st.table;
  const int old_count = t.StatusCount--;
  if (st.core.StatusPageStart > t.StatusCount) st.core.StatusPageStart = t.StatusCount;
  t.StatusSlots.RotateDown(At(row), At(old_count));
  t.StatusLines[At(old_count)].assign(80, ' ');
}

}  // namespace

void FindStatus(Station& st, std::string_view call9) {
  StationTable& t = st.table;
  t.StatusKeys.Sync(t.StatusSlots, t.StatusLines, t.StatusCount);
  t.StatusSlot = t.StatusKeys.Find(t.StatusSlots, call9, 0);
}

void AddStatus(Station& st, std::string_view call9) {
  StationTable& t = st.table;
  ++t.StatusCount;
  if (t.StatusCount >= t.StatusCapacity) {
    t.StatusCount = t.StatusCapacity;
    // The index catches up at the next search: the row dropped is blanked
    // and the row taken is written below, both through changing accesses.
    if (t.StatusCount >= 1) CloseStatusGap(st, 1);
  }
  t.StatusSlot = t.StatusCount;
  // The call key, a blank and the stamp, blanks to the width: written over
  // a blank row in place.
  constexpr size_t kWidth = StationTable::kLineWidth;
  std::string& row = t.StatusLines[At(t.StatusSlot)];
  row.assign(kWidth, ' ');
  const std::string_view call = call9.substr(0, 9);
  std::copy(call.begin(), call.end(), row.begin());
  const std::string_view stamp = std::string_view(st.core.LocalStamp).substr(0, kWidth - 10);
  std::copy(stamp.begin(), stamp.end(), row.begin() + 10);
}

void DeleteStatusRow(Station& st, int row) {
  StationTable& t = st.table;
  if (row < 1 || row > t.StatusCount) return;
  t.StatusKeys.Sync(t.StatusSlots, t.StatusLines, t.StatusCount);
  CloseStatusGap(st, row);
}

void AddMonitorLine(Station& st, std::string_view line) {
  StationTable& t = st.table;
  ++t.MonitorLinesAdded;
  ++t.MonitorCount;
  if (t.MonitorCount >= kMonitorTop + 1) ScrollMonitorLines(t);
  // Written into the row's own buffer: the scroll-back takes every line heard.
  std::string& row = t.MonitorLines[At(t.MonitorCount)];
  row.assign(MidView(line, 1, 80));
  row.resize(80, ' ');
  PrintMonitorLine(st, line);
  SoundMonitorCue(st, line);
}

}  // namespace tavro
