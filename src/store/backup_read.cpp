#include "store/backup_read.h"

#include <algorithm>
#include <cmath>

#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/map_state.h"
#include "msg/message_backup.h"
#include "msg/message_table.h"
#include "rx/rx_state.h"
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
  static constexpr std::string_view kTags[] = {"c,", "l,", "d,", "s,", "t,", "p,", "a,", "r,", "n,", "x,", "e,", "z,", "f,"};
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

// "f," writes what was read so far under a plain name in BAKS.
bool SaveSoFar(Station& st, std::string_view payload) {
  const std::string name = Trim(payload);
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos || Left(name, 1) == ".") return false;
  CoreState& c = st.core;
  const std::string keep = c.FileName;
  c.FileName = "BAKS\\" + name;
  WriteAt(st, c.TextRows - 1, 1, "Saving " + name, 14);
  RunTrapped(st, [&] { st.platform.files->Write(c.FileName, BackupText(st)); });
  c.FileName = keep;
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
  const bool fresh_only = tag == "s," || tag == "t," || tag == "r," || tag == "n,";
  if (fresh_only && !st.store.TableWasEmpty) return true;
  return (tag == "s," || tag == "t,") && !st.store.SameStation;
}

}  // namespace

bool ParseBackupLine(Station& st, std::string_view line) {
  if (line.size() > kLongestBackupLine) {
    NoteDamage(st);
    return true;
  }
  const std::string_view tag = MidView(line, 1, 2);
  const std::string_view payload = MidView(line, 3);
  // Rows keep whatever bytes their packets carried; a line of another tag
  // is a note unless it is not text at all.
  if (!KnownTag(tag)) {
    if (!IsText(line)) NoteDamage(st);
    return true;
  }
  st.core.TraceText = "LL" + Left(line, 78);
  if (Skipped(st, tag)) return true;
  bool usable = true;
  if (tag == "e,") return false;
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
  else if (tag == "s," || tag == "t,") {
    RestoreMessageRow(st, tag[0], std::string(payload));
    ++st.store.MessagesRead;
  }
  if (!usable) NoteDamage(st);
  return true;
}

void ReadBackupText(Station& st, std::string_view text) {
  StoreState& s = st.store;
  s.TableWasEmpty = st.table.StationCount < 1 ? -1 : 0;
  s.SameStation = 0;
  s.DamagedLines = 0;
  s.MessagesRead = 0;
  if (s.TableWasEmpty) s.PathCount = s.TrafficCount = s.CounterCount = s.ResourceCount = 0;
  // Station headers follow their rows, also on an append.
  else s.PathCount = st.table.StationCount;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      NoteDamage(st);  // cut short: the last line is not whole
      break;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (!ParseBackupLine(st, line)) break;
  }
  st.core.TraceText.clear();
}

namespace {

// The name a damaged backup is kept under: its extension becomes "BAD".
std::string AsideName(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t sep = path.find_last_of("\\/");
  const bool has_ext = dot != std::string::npos && (sep == std::string::npos || dot > sep);
  return (has_ext ? path.substr(0, dot) : path) + ".BAD";
}

void ReportDamage(Station& st, FileTarget& t, bool keep_aside) {
  const StoreState& s = st.store;
  std::string notice = "Backup " + st.core.FileName + ": " + std::to_string(s.DamagedLines) + " damaged line(s) skipped";
  const std::string aside = AsideName(t.path);
  if (keep_aside && RunTrapped(st, [&] { t.files->Rename(t.path, aside); })) notice += ", kept as " + aside;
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
  // The network file is the master's: it stays where it is.
  if (st.store.DamagedLines > 0) ReportDamage(st, t, !network);
  AfterReading(st);
}

}  // namespace tavro
