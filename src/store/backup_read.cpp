#include "store/backup_read.h"

#include <algorithm>
#include <cmath>

#include "console/queued_rows.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/map_state.h"
#include "msg/message_backup.h"
#include "msg/message_table.h"
#include "rx/rx_state.h"
#include "store/backup_copies.h"
#include "store/backup_write.h"
#include "store/file_path.h"
#include "store/store_state.h"

namespace tavro {

namespace {

// Add one, but never past the cap.
void Bump(int& count, int cap) { count = std::min(count + 1, cap); }

// Rows: a plain vector or a table's slot-indexed rows.
template <typename Rows>
void StoreRow(Rows& rows, int row, std::string_view payload, int width) {
  if (row >= 0 && static_cast<size_t>(row) < rows.size()) rows[static_cast<size_t>(row)] = Fit(payload, width);
}

void NoteDamage(Station& st) { ++st.store.DamagedLines; }

bool KnownTag(std::string_view tag) {
  static constexpr std::string_view kTags[] = {"c,", "l,", "d,", "s,", "t,", "m,", "p,", "a,",
                                               "r,", "n,", "x,", "e,", "z,", "f,", "v,"};
  for (std::string_view t : kTags)
    if (tag == t) return true;
  return false;
}

bool IsText(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c < 32 && c != '\t') || c == 127;
  });
}

size_t TagIndex(char tag) { return static_cast<size_t>(tag - 'a'); }

bool Counted(std::string_view tag) {
  return tag.size() == 2 && tag[1] == ',' && kBackupCountedTags.find(tag[0]) != std::string_view::npos;
}

void ReadStatusLine(Station& st, std::string_view payload) {
  StationTable& t = st.table;
  Bump(t.StatusCount, t.StatusCapacity);
  StoreRow(t.StatusLines, t.StatusCount, payload, 80);
  if (t.StatusCount == 1 && Left(t.StatusLines[0], 9) == Left(t.StatusLines[1], 9)) {
    st.store.SameStation = -1;
    t.StatusCount = 0;
  }
}

void ReadPathLine(Station& st, std::string_view payload) {
  StationTable& t = st.table;
  Bump(st.store.PathCount, t.StationCapacity);
  StoreRow(t.StationPath, st.store.PathCount, payload, StationTable::kPathWidth);
}

void ReadStationLine(Station& st, std::string_view payload) {
  StationTable& t = st.table;
  // At the cap the last row is written over: the one there is lost.
  if (t.StationCount >= t.StationCapacity) ++st.store.OverflowRows;
  Bump(t.StationCount, t.StationCapacity);
  StoreRow(t.StationLine, t.StationCount, payload, 80);
  std::string& row = t.StationLine[static_cast<size_t>(t.StationCount)];
  if (CharAt(row, 11) == '+' || CharAt(row, 11) == '_') SetChar(row, 11, '*');
}

void ReadMonitorLine(Station& st, std::string_view payload) {
  StationTable& t = st.table;
  Bump(t.MonitorCount, t.StatusCapacity);
  t.MonitorLines[static_cast<size_t>(t.MonitorCount)] = Fit(payload, 80);
}

void ReadTrafficLine(Station& st, std::string_view payload) {
  StoreState& s = st.store;
  Bump(s.TrafficCount, st.core.MessageCapacity);
  StoreRow(st.table.TrafficLines, s.TrafficCount, payload, 80);
  st.table.TrafficIndex = s.TrafficCount;
}

void ReadCounterLine(Station& st, std::string_view payload) {
  StoreState& s = st.store;
  StoreRow(st.table.StationCounters, s.CounterCount, MidView(payload, 10), StationTable::kCounterWidth);
  Bump(s.CounterCount, st.table.StationCapacity);
}

void ReadResourceLine(Station& st, std::string_view payload) {
  StoreState& s = st.store;
  if (s.ResourceCount > 9) return;
  StoreRow(st.rx.ResourceLines, s.ResourceCount, payload, 70);
  ++s.ResourceCount;
}

// "c," lat, lon, range; a view no map can show is damage.
bool ReadMapView(Station& st, std::string_view payload) {
  const int a = Instr(payload, ",");
  const int b = a ? Instr(payload, ",", a + 1) : 0;
  if (!a || !b) return false;
  const double lat = Val(Left(payload, a - 1));
  const double lon = Val(MidView(payload, a + 1, b - a - 1));
  const double range = Val(MidView(payload, b + 1));
  if (!(std::fabs(lat) <= 90 && std::fabs(lon) <= 180 && range > 0 && range <= 20000)) return false;
  st.map.MapCenterLat = lat;
  st.map.MapCenterLon = lon;
  st.map.MapRange = range;
  return true;
}

// The name of an "f," line that may be written: a plain name in BAKS, not
// the main backup (a part of the tables would replace it) nor the file
// being read. Empty when refused.
std::string CopyName(const Station& st, std::string_view payload) {
  const std::string name = Trim(payload);
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos || Left(name, 1) == ".") return {};
  const std::string path = "BAKS\\" + name;
  if (IsMainBackupName(path) || UCase(path) == UCase(st.core.FileName)) return {};
  return path;
}

// "f," writes what was read so far under a plain name in BAKS; of a
// reading only the last line of each distinct name writes, so a name given
// again and again costs one copy.
bool SaveSoFar(Station& st, std::string_view payload) {
  const std::string path = CopyName(st, payload);
  if (path.empty()) return false;
  StoreState& s = st.store;
  if (!std::binary_search(s.CopyLines.begin(), s.CopyLines.end(), s.LineIndex)) return true;
  CoreState& c = st.core;
  // Over the notices of the rows read before it, as each painted its own.
  PaintQueuedRows(st);
  WriteAt(st, c.TextRows - 1, 1, "Saving " + Trim(payload), 14);
  RunTrapped(st, [&] { st.platform.files->Write(path, BackupText(st)); });
  return true;
}

void EmptyTables(Station& st) {
  ClearTables(st);
  ClearMessages(st);
  StoreState& s = st.store;
  s.PathCount = s.TrafficCount = s.CounterCount = s.ResourceCount = 0;
  s.TableWasEmpty = -1;
}

// Lines that belong to the tables only when they were empty before.
bool Skipped(const Station& st, std::string_view tag) {
  const bool own_only = tag == "s," || tag == "t," || tag == "m,";
  const bool fresh_only = own_only || tag == "r," || tag == "n,";
  if (fresh_only && !st.store.TableWasEmpty) return true;
  return own_only && !st.store.SameStation;
}

// "e,end c=1 l=3 ...": the closing line of a file of this program, its
// counts kept for the check at the end of the reading.
bool ReadClosingLine(Station& st, std::string_view payload) {
  const std::string word(kBackupClosingWord);
  if (Left(payload, static_cast<int>(word.size()) + 1) != word + " ") return false;
  std::array<int, 26> declared{};
  std::string_view rest = MidView(payload, static_cast<int>(word.size()) + 2);
  int found = 0;
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    const std::string_view item = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    if (item.size() < 3 || item[1] != '=' || kBackupCountedTags.find(item[0]) == std::string_view::npos) return false;
    const std::string_view digits = item.substr(2);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    declared[TagIndex(item[0])] = IVal(digits);
    ++found;
  }
  if (found != static_cast<int>(kBackupCountedTags.size())) return false;
  st.store.TagsDeclared = declared;
  st.store.BackupClosed = -1;
  return true;
}

// An "e," line: a bare one ends the reading (hand-made files use it), as
// does the closing line; one with other text after the tag is a row whose
// first byte was damaged, and the reading goes on. False: stop.
bool ReadEndLine(Station& st, std::string_view payload) {
  if (Trim(payload).empty() || ReadClosingLine(st, payload)) return false;
  NoteDamage(st);
  return true;
}

// One backup line into the tables; false: the reading stops here.
bool ParseBackupLine(Station& st, std::string_view line) {
  if (line.size() > kLongestBackupLine) {
    NoteDamage(st);
    return true;
  }
  const std::string_view tag = MidView(line, 1, 2);
  const std::string_view payload = MidView(line, 3);
  if (Counted(tag)) ++st.store.TagsSeen[TagIndex(tag[0])];
  // Rows keep whatever bytes their packets carried; a line of another tag
  // is a note unless it is not text at all, or the file is one of ours,
  // which writes no notes.
  if (!KnownTag(tag)) {
    if (!IsText(line) || st.store.BackupOpened) NoteDamage(st);
    return true;
  }
  if (tag == "v,") {
    st.store.BackupOpened = line == kBackupOpeningLine ? -1 : st.store.BackupOpened;
    return true;
  }
  st.core.TraceText = "LL" + Left(line, 78);
  if (tag == "e,") return ReadEndLine(st, payload);
  if (Skipped(st, tag)) return true;
  bool usable = true;
  if (tag == "z,") EmptyTables(st);
  else if (tag == "l,") ReadStatusLine(st, payload);
  else if (tag == "d,") ReadPathLine(st, payload);
  else if (tag == "p,") ReadStationLine(st, payload);
  else if (tag == "a,") ReadMonitorLine(st, payload);
  else if (tag == "r,") ReadTrafficLine(st, payload);
  else if (tag == "n,") ReadCounterLine(st, payload);
  else if (tag == "x,") ReadResourceLine(st, payload);
  else if (tag == "c,") usable = ReadMapView(st, payload);
  else if (tag == "f,") usable = SaveSoFar(st, payload);
  else if (tag == "m,") usable = RestoreMessageNumber(st, payload);
  else if (tag == "s," || tag == "t,") {
    RestoreMessageRow(st, tag[0], std::string(payload));
    ++st.store.MessagesRead;
  }
  if (!usable) NoteDamage(st);
  return true;
}

// Calls the visitor with each whole line of the text and its index; false
// from it stops. The last line without an end is not whole: true then.
template <typename Visit>
bool EachLine(std::string_view text, Visit&& visit) {
  size_t start = 0;
  for (size_t index = 0; start < text.size(); ++index) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return true;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (!visit(line, index)) break;
  }
  return false;
}

bool StopsReading(std::string_view line) {
  if (MidView(line, 1, 2) != "e,") return false;
  const std::string_view payload = MidView(line, 3);
  const std::string word(kBackupClosingWord);
  return Trim(payload).empty() || Left(payload, static_cast<int>(word.size()) + 1) == word + " ";
}

// Which "f," lines write: the last of each distinct name, for at most
// kMaxBackupCopies names.
std::vector<size_t> FindCopyLines(const Station& st, std::string_view text) {
  std::vector<std::pair<std::string, size_t>> last;
  EachLine(text, [&](std::string_view line, size_t index) {
    if (StopsReading(line)) return false;
    if (MidView(line, 1, 2) != "f," || line.size() > kLongestBackupLine) return true;
    const std::string name = UCase(CopyName(st, MidView(line, 3)));
    if (name.empty()) return true;
    auto it = std::find_if(last.begin(), last.end(), [&](const auto& e) { return e.first == name; });
    if (it != last.end()) it->second = index;
    else if (last.size() < kMaxBackupCopies) last.emplace_back(name, index);
    return true;
  });
  std::vector<size_t> lines;
  for (const auto& e : last) lines.push_back(e.second);
  std::sort(lines.begin(), lines.end());
  return lines;
}

void StartReading(Station& st, std::string_view text) {
  StoreState& s = st.store;
  s.TableWasEmpty = st.table.StationCount < 1 ? -1 : 0;
  s.SameStation = 0;
  s.DamagedLines = s.MessagesRead = s.MissingLines = s.OverflowRows = 0;
  s.BackupOpened = s.BackupClosed = 0;
  s.TagsSeen.fill(0);
  s.TagsDeclared.fill(0);
  if (s.TableWasEmpty) s.PathCount = s.TrafficCount = s.CounterCount = s.ResourceCount = 0;
  // Station headers follow their rows, also on an append.
  else s.PathCount = st.table.StationCount;
  s.CopyLines = FindCopyLines(st, text);
}

// A file of ours must have ended with its closing line, and hold the rows
// it counts.
void CheckWhole(Station& st) {
  StoreState& s = st.store;
  if (!s.BackupClosed) {
    if (s.BackupOpened) ++s.MissingLines;  // cut short at a line end
    return;
  }
  for (char tag : kBackupCountedTags) s.MissingLines += std::abs(s.TagsDeclared[TagIndex(tag)] - s.TagsSeen[TagIndex(tag)]);
}

}  // namespace

void ReadBackupText(Station& st, std::string_view text) {
  StartReading(st, text);
  const bool cut = EachLine(text, [&](std::string_view line, size_t index) {
    st.store.LineIndex = index;
    return ParseBackupLine(st, line);
  });
  if (cut) NoteDamage(st);  // the last line is not whole
  CheckWhole(st);
  st.store.CopyLines.clear();
  st.core.TraceText.clear();
}

bool BackupDamaged(const Station& st) { return st.store.DamagedLines > 0 || st.store.MissingLines > 0; }

namespace {

// What is wrong with the file, once, on the screen and for the terminal;
// the file itself is kept as it was, beside the one the next save writes.
void ReportReading(Station& st, FileTarget& t, const std::string& text, bool keep_copy) {
  const StoreState& s = st.store;
  std::string notice = "Backup " + st.core.FileName + ":";
  if (BackupDamaged(st)) {
    notice += " damaged (" + std::to_string(s.DamagedLines) + " line(s) not usable";
    if (s.MissingLines > 0) notice += ", " + std::to_string(s.MissingLines) + " missing or cut";
    notice += ")";
  }
  if (s.OverflowRows > 0)
    notice += " " + std::to_string(st.table.StationCapacity + s.OverflowRows) + " stations for a table of " +
              std::to_string(st.table.StationCapacity) + " (tavro --stations N)";
  if (keep_copy) {
    const std::string copy = KeepBackupCopy(st, *t.files, t.path, text, BackupDamaged(st) ? "BAD" : "BIG");
    if (!copy.empty()) {
      notice += "; kept as " + copy;
      st.store.CheckpointNow = -1;  // the next save is whole and holds what was read
    } else {
      notice += "; no copy could be kept, so it is saved over only by FILE Save or Quit naming it";
      st.store.BackupNotCopied = UCase(st.core.FileName);
    }
  }
  st.store.BackupNotice = notice;
  ShowNotice(st, notice, 12);
}

void AfterReading(Station& st) {
  if (st.core.TwoPages) st.core.MapPageStale = -1;
  if (st.store.MessagesRead > 0) st.core.QueuedKey = "R";  // the messages page opens next
}

}  // namespace

void ReadBackup(Station& st, const std::string& name) {
  st.core.FileName = name;
  CoreState& c = st.core;
  const bool network = IsNetworkName(st);
  if (!network) MakeFilePath(st, "BAKS", "BK");
  if (!st.settings.LanPath.empty()) ShowNotice(st, "Getting " + c.FileName, 10);
  FileTarget t;
  std::string text;
  if (!RunTrapped(st, [&] {
        t = TargetOf(st);
        text = t.files->Read(t.path);
      }))
    return;
  if (!IsMainBackupName(c.FileName)) {
    st.map.FadeMinutes = 0;
    st.map.FadeChangeTime = c.Now;
  }
  ReadBackupText(st, text);
  // The network file is the master's: it stays where it is, uncopied.
  if (BackupDamaged(st) || st.store.OverflowRows > 0) ReportReading(st, t, text, !network);
  AfterReading(st);
}

}  // namespace tavro
