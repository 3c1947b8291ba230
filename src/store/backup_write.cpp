/*
 * Turns the live tables into one tagged text and saves it under FileName. BackupText fills a
 * BackupOut section by section, and its counts for each tag become the closing line that the
 * reader checks. SaveBackup sets FileName first, since TargetOf works from it, then has
 * WriteBackup write the file inside RunTrapped. The history and monitor log follow only when that
 * succeeded.
 */
#include "store/backup_write.h"

#include <array>

#include "core/cw.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "msg/message_backup.h"
#include "rx/rx_state.h"
#include "store/history_log.h"
#include "store/store_state.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

// The lines of a backup and how many of each tag were written, for the
// closing line.
struct BackupOut {
  std::string text;
  std::array<int, 26> counts{};

  // One line; a line break inside a row (a packet may carry one) becomes a
  // blank so that the row stays one line.
  void Line(char tag, std::string_view payload) {
    text += tag;
    text += ',';
    const size_t start = text.size();
    text.append(payload);
    for (size_t i = start; i < text.size(); ++i)
      if (text[i] == '\n' || text[i] == '\r') text[i] = ' ';
    text.push_back('\n');
    // The tag must be a lower-case letter, or the index leaves the 26 counts.
    ++counts[static_cast<size_t>(tag - 'a')];
  }
};

void AddMapView(const Station& st, BackupOut& out) {
  const MapState& m = st.map;
  out.Line('c', Str(m.MapCenterLat) + " ," + Str(m.MapCenterLon) + " ," + Str(m.MapRange) + " ");
}

void AddStatusAndPaths(const Station& st, BackupOut& out) {
  const StationTable& t = st.table;
  // Row 0 goes first: the reader compares the first nine characters of the first "l," line with
  // its own row 0 to tell whether the file is from the same station.
  for (int i = 0; i <= t.StatusCount; ++i) out.Line('l', RTrimView(t.StatusLines[At(i)]));
  for (int i = 1; i <= t.StationCount; ++i) out.Line('d', RTrimView(t.StationPath[At(i)]));
}

void AddStationsAndMonitor(const Station& st, BackupOut& out) {
  const StationTable& t = st.table;
  for (int i = 1; i <= t.StationCount; ++i) out.Line('p', RTrimView(t.StationLine[At(i)]));
  for (int i = 1; i <= t.MonitorCount; ++i) out.Line('a', RTrimView(t.MonitorLines[At(i)]));
}

void AddMessages(Station& st, BackupOut& out) {
  for (const std::string& row : BackupMessageRows(st, 's')) out.Line('s', row);
  for (const std::string& row : BackupMessageRows(st, 't')) out.Line('t', row);
  out.Line('m', BackupMessageNumber(st));
}

void AddTraffic(const Station& st, BackupOut& out) {
  const std::vector<std::string>& rows = st.table.TrafficLines;
  const int last = static_cast<int>(rows.size()) - 1;
  if (last < 1) return;
  const int index = st.table.TrafficIndex >= 1 && st.table.TrafficIndex <= last ? st.table.TrafficIndex : last;
  for (int k = 1; k <= last; ++k) {
    // Starts after the row at index and wraps, so the latest row comes last: with last = 5 and
    // index = 2 the order is 3, 4, 5, 1, 2. Row 0 is not used.
    const int row = (index + k - 1) % last + 1;
    out.Line('r', RTrimView(rows[At(row)]));
  }
}

void AddCountersAndResources(const Station& st, BackupOut& out) {
  const StationTable& t = st.table;
  // Counters start at row 0, as the reader stores before it counts up. It takes them from column
  // 10, so the name must fill exactly nine columns.
  for (int i = 0; i <= t.StationCount; ++i)
    out.Line('n', Fit(Left(t.StationLine[At(i)], 9), 9) + RTrim(t.StationCounters[At(i)]));
  for (int i = 0; i <= 9 && At(i) < st.rx.ResourceLines.size(); ++i) out.Line('x', Fit(st.rx.ResourceLines[At(i)], 70));
}

// "e,end c=1 l=12 ...": the counts of the lines above, so a reader can tell
// a whole file from a cut or damaged one.
std::string ClosingLine(const BackupOut& out) {
  std::string line = "e," + std::string(kBackupClosingWord);
  // Zero counts are written too, as the reader refuses a closing line that lacks one of the tags.
  for (char tag : kBackupCountedTags) line += " " + std::string(1, tag) + "=" + std::to_string(out.counts[static_cast<size_t>(tag - 'a')]);
  return line + "\n";
}

void MarkSaved(Station& st) {
  Beep(st, 2);
  if (!st.platform.screen) return;
  OnVisiblePage visible(st);
  const int row = st.core.TextRows - 1;
  st.platform.screen->Box(0, TextRowTop(st, row), 639, TextRowBottom(st, row), 14);
}

}  // namespace

std::string BackupText(Station& st) {
  BackupOut out;
  out.text = std::string(kBackupOpeningLine) + "\n";
  AddMapView(st, out);
  AddStatusAndPaths(st, out);
  // Messages must come after the status lines: the reader skips them until an "l," line has shown
  // the station to be the same.
  AddMessages(st, out);
  AddStationsAndMonitor(st, out);
  AddTraffic(st, out);
  AddCountersAndResources(st, out);
  return out.text + ClosingLine(out);
}

bool IsNetworkName(const Station& st) {
  const std::string& lan = st.settings.LanPath;
  // An empty LanPath would otherwise match names that begin with a backslash.
  return !lan.empty() && Left(st.core.FileName, static_cast<int>(lan.size()) + 1) == lan + "\\";
}

FileTarget TargetOf(Station& st) {
  FileTarget t;
  t.files = st.platform.files;
  t.path = st.core.FileName;
  if (!IsNetworkName(st)) return t;
  t.folder = st.platform.files->OpenFolder(st.settings.LanPath);
  if (!t.folder) return t;  // a backend without folders of its own: the name as it is
  t.files = t.folder.get();
  // Skips LanPath and its separator: for a LanPath of 2 characters the name starts at position 4.
  t.path = Mid(t.path, static_cast<int>(st.settings.LanPath.size()) + 2);
  return t;
}

void WriteBackup(Station& st) {
  FileTarget t = TargetOf(st);
  t.files->Write(t.path, BackupText(st));
  MarkSaved(st);
}

void SaveBackup(Station& st, const std::string& name) {
  st.core.FileName = name;
  if (UCase(name) == st.store.BackupNotCopied) st.store.BackupNotCopied.clear();  // the operator named it
  CoreState& c = st.core;
  if (c.FileName != "BAKS\\") {
    WriteAt(st, c.TextRows - 2, 1, " SAVING " + c.FileName, 14);
    if (RunTrapped(st, [&] { WriteBackup(st); })) {
      FlushHistory(st);
      WriteMonitorLog(st);
    }
  }
  // The request holds for one save, even one that failed or was skipped.
  st.store.SaveHistoryToo = 0;
}

}  // namespace tavro
