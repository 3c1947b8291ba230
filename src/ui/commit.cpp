#include "ui/commit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "console/queued_rows.h"
#include "core/position_text.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "devices/nmea_out.h"
#include "map/follow_station.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "store/history_log.h"
#include "ui/row_commands.h"

namespace tavro {

namespace {

constexpr int kHistoryTop = 160;
constexpr double kPi = 3.14159265358979;

std::string& StoredRow(Station& st) { return st.table.StationLine[static_cast<size_t>(st.core.CurrentSlot)]; }

// For reading only: the changing access above has the call index look at
// the row again at the next search.
const std::string& StoredRowText(const Station& st) {
  return st.table.StationLine[static_cast<size_t>(st.core.CurrentSlot)];
}

bool Malformed(const std::string& work) {
  // Two scans for one character each: find_first_of would search the set
  // once per character.
  const std::string_view field = MidView(work, 11, 26);
  return field.find('%') != std::string_view::npos || field.find('&') != std::string_view::npos;
}

// The position columns of a row (19-36): the same text reads as the same
// place, so a row that did not move is not read again.
std::string_view PlaceText(const std::string& row) { return MidView(row, 19, 18); }

bool MovedBeyond(const LinePosition& now, const std::string& work, const std::string& stored, double threshold) {
  if (PlaceText(work) == PlaceText(stored)) return false;
  return std::fabs(now.lat - RowLatitude(stored)) > threshold || std::fabs(now.lon - RowLongitude(stored)) > threshold;
}

bool CommentChanged(const std::string& work, const std::string& stored) {
  const std::string_view now = MidView(work, 45, 31), before = MidView(stored, 45, 31);
  // The same columns are the same comment: most updates repeat it.
  if (now == before) return false;
  return RTrimView(now) != RTrimView(before);
}

void PrintChange(Station& st, const std::string& stored) {
  const int mode = st.settings.PrintMode;
  const std::string& work = st.core.WorkLine;
  const bool wanted = (mode & 64) || ((mode & 32) && CharAt(work, 37) == '_') || ((mode & 4) && CharAt(stored, 11) == '*');
  if (wanted && st.platform.printer) st.platform.printer->PrintLine(RTrim(work));
}

// RadarMode: 0 new stations only, 1 radar-flagged ("R") stations only, 2 all.
void ProximityAlarm(Station& st, const LinePosition& pos) {
  CoreState& c = st.core;
  if (c.CurrentSlot == 0) {
    c.OwnLat = pos.lat;
    c.OwnLon = pos.lon;
    return;
  }
  const double range = st.settings.RadarRange;
  if (range <= 0) return;
  const std::string& stored = StoredRowText(st);
  const double cosine = std::max(0.01, std::cos(st.map.MapCenterLat * kPi / 180));
  const bool near = std::fabs(c.OwnLat - pos.lat) < range && std::fabs(c.OwnLon - pos.lon) < range / cosine;
  const int mode = st.settings.RadarMode;
  const bool admitted = mode != 1 || CharAt(stored, 10) == 'R';
  if (near && admitted && (st.table.NewStationFlag || mode == 2)) {
    c.AlarmSlot = c.CurrentSlot;
    SetChar(StoredRow(st), 10, 'A');
  }
}

bool PlotRow(Station& st, int slot, int flags) { return PlotStation(st, 0, slot, st.map.DisplayFilter, 0, flags); }

void FollowTracked(Station& st, const LinePosition& pos) {
  if (!FollowStation(st, pos.lat, pos.lon)) return;
  RedrawMap(st);
  ShowNotice(st, "   AUTO-TRACK MODE IS ON", 14);
}

// Erases the old symbol and draws the new one where the map is kept (the
// hidden page while a text page is up, never over the text); true when the
// station lies in view (or no map is drawn at all).
bool PlotOnMap(Station& st, const LinePosition& pos) {
  CoreState& c = st.core;
  if (!st.platform.screen || c.Dozing || !MapPageAvailable(st)) return true;
  OnMapPage map_page(st);
  if (c.ScreenMode != 2) PlotRow(st, c.CurrentSlot, 2);
  if (CharAt(StoredRowText(st), 10) == 'T') FollowTracked(st, pos);
  const int scratch = st.table.StationCapacity;
  st.table.StationLine[static_cast<size_t>(scratch)] = c.WorkLine;
  return PlotRow(st, scratch, 0);
}

// The text without its trailing blanks. The tail of an update is mostly
// blanks, so they are passed eight at a time.
std::string_view WithoutTrailingBlanks(std::string_view s) {
  static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  size_t n = s.size();
  while (n >= 8 && std::memcmp(s.data() + n - 8, kBlanks, 8) == 0) n -= 8;
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// SetMid of text at 0-based column at, for a text that is not the row's
// own: the row keeps its length.
void Overwrite(std::string& row, size_t at, std::string_view text) {
  if (at >= row.size()) return;
  std::memcpy(row.data() + at, text.data(), std::min(text.size(), row.size() - at));
}

void StoreLine(const std::string& work, std::string& stored) {
  if (work.size() >= 10 && stored.size() >= 9) {
    // The call of a full work line: a copy of fixed width.
    std::memcpy(stored.data(), work.data(), 9);
  } else {
    SetMid(stored, 1, MidView(work, 1, 9));
  }
  const std::string_view tail = std::string_view(work).substr(std::min<size_t>(work.size(), 10));
  if (CharAt(work, 10) == '%') {
    Overwrite(stored, 10, tail.substr(0, 70));
  } else {
    Overwrite(stored, 10, WithoutTrailingBlanks(tail));
  }
}

void AddHistory(Station& st, const std::string& stored) {
  CoreState& c = st.core;
  if (c.HistoryCount >= kHistoryTop - 1) FlushHistory(st);
  if (c.HistoryCount >= kHistoryTop) {
    // Not written out: keep the latest lines rather than run past the buffer.
    for (int i = 1; i < kHistoryTop; ++i) c.HistoryBuffer[static_cast<size_t>(i)] = c.HistoryBuffer[static_cast<size_t>(i + 1)];
    c.HistoryCount = kHistoryTop - 1;
  }
  ++c.HistoryCount;
  c.HistoryBuffer[static_cast<size_t>(c.HistoryCount)] = stored;
}

}  // namespace

void ChangeTest(Station& st, const LinePosition& now) {
  CoreState& c = st.core;
  const std::string& work = c.WorkLine;
  const std::string& stored = StoredRowText(st);
  const char symbol = CharAt(work, 37);
  c.PositionChanged = 0;
  double threshold = 0.0007;
  bool changed = false;
  if (st.settings.PosFilter) {
    threshold = 0.0001;
    changed = symbol == '_' || symbol == 'W' || symbol == '\\';
  }
  if (MovedBeyond(now, work, stored, threshold)) {
    changed = true;
  } else if (CommentChanged(work, stored) && !(symbol == '_' && !st.settings.LogWxAll)) {
    changed = true;
  }
  if (!changed) return;
  c.PositionChanged = -1;
  if (CharAt(stored, 10) == 'A') c.AlarmSlot = c.CurrentSlot;
  PrintChange(st, stored);
}

void CommitUpdate(Station& st) {
  CoreState& c = st.core;
  if (c.CurrentSlot < 0 || c.CurrentSlot >= st.table.StationCapacity) return;
  c.CommitRequest = 0;
  if (c.WorkLine.size() != 80) c.WorkLine = Fit(c.WorkLine, 80);
  if (Malformed(c.WorkLine)) return;
  const LinePosition pos = ParseLinePosition(c.WorkLine);
  ChangeTest(st, pos);
  ProximityAlarm(st, pos);
  const bool drawn = PlotOnMap(st, pos);
  if (st.settings.IgnoreUnplotted && !drawn) {
    // Over what the lines before left on the row, as each painted it.
    PaintQueuedRows(st);
    WriteAt(st, c.TextRows, 2, "Ignr", 14);
    return;
  }
  // Taken once: nothing from here on searches the table or moves its rows.
  std::string& stored = StoredRow(st);
  StoreLine(c.WorkLine, stored);
  if (c.PositionChanged) AddHistory(st, stored);
  if (std::string_view(c.DisplayMode) == "POS" || c.TwoPages) RefreshStationRow(st, c.CurrentSlot);
  if (CharAt(stored, 10) == 'W' || st.settings.GpsOutAll) SendWaypoint(st, c.CurrentSlot);
}

void CommitUpdate(Station& st, int slot, const std::string& line) {
  st.core.CurrentSlot = slot;
  st.core.WorkLine = line;
  CommitUpdate(st);
}

}  // namespace tavro
