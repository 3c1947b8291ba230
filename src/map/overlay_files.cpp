/*
 * Puts fixed points from text files onto the map: overlay sets plotted as station rows, and mile
 * markers placed between surveyed records. An overlay goes from menu key to file name to text, and
 * each usable line becomes a row in the station table's next slot, which is how the ordinary
 * station plotting can draw it. Mile markers bypass the table: the records of one route are
 * collected in file order and positions are interpolated between neighbours. File reads run inside
 * RunTrapped, and a failed one ends the operation before anything is plotted.
 */
#include "map/overlay_files.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/prompts.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_labels.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "map/projection.h"

namespace tavro {

namespace {

struct OverlaySet {
  char key;
  const char* file;  // a trailing "." takes the map list's extension
  int plot_mode;     // 1: unchanged
  double label_limit;
};

// The "O" entry has no file because the operator supplies the name. Names without a dot receive
// the default extension later, in OverlayPath.
constexpr OverlaySet kSets[] = {
    {'A', "ATV", -1, 256},       {'C', "CRASHES.", 1, 128}, {'D', "DIGIS", 99, 256},   {'F', "FREQS", -1, 1024},
    {'G', "GATES", 1, 512},      {'N', "NWSPOSNS", 1, 128}, {'O', "", 1, 128},         {'R', "RSHACKS.", 1, 128},
    {'S', "STORES", 1, 128},     {'V', "VOICE.", 1, 128},   {'W', "NWR.", 1, 128},     {'Z', "ZIPCODES.", 1, 128},
};

// A zip-code list, the largest overlay in use, is some 2 MB; a file past
// this is read only this far, to its last whole line, and the rest is left
// unread (the operator is told).
constexpr size_t kOverlayBytes = 8 << 20;

// The first kOverlayBytes of the overlay, ended at its last whole line.
std::string ReadOverlayText(Station& st, const std::string& path) {
  std::string text = st.platform.files->ReadUpTo(path, kOverlayBytes);
  // A size past the limit is the sign that the file was longer than what may be used.
  if (text.size() <= kOverlayBytes) return text;
  // The search begins at the last byte allowed, so the text kept never exceeds the limit. If no
  // line ends within it, the result is empty.
  const size_t last_line_end = text.rfind('\n', kOverlayBytes - 1);
  text.resize(last_line_end == std::string::npos ? 0 : last_line_end + 1);
  MapPrompt(st, path + " is over 8 MiB: only its first 8 MiB were read", 12);
  return text;
}

// A name in POS: a bare name gains the folder and the default extension.
std::string OverlayPath(const std::string& name) {
  std::string path = name;
  if (Instr(path, ".") == 0) path += ".POS";
  return "POS\\" + path;
}

std::string AskOtherName(Station& st) {
  if (st.core.TwoPages && st.platform.screen) {
    int row = 2;
    for (const std::string& n : st.platform.files->List("POS\\*.*"))
      if (row < st.core.TextRows - 4) WriteAt(st, row++, 1, n, 15);
  } else {
    MapPrompt(st, "Do FILES-DOS then DIR POS for list", 14);
  }
  MapState& m = st.map;
  // The answer is stored as the default for the next time; LoadOverlaySet ignores an empty one.
  m.OtherOverlayName = Trim(AskWithDefault(st, "Enter Other filename", m.OtherOverlayName));
  return m.OtherOverlayName;
}

// Plots one overlay row; with "Add" a row in view stays in the table.
void PlaceOverlayRow(Station& st, const std::string& row, bool add) {
  StationTable& t = st.table;
  // Each row is written just past the counted stations. Unless it is counted below, the next row
  // overwrites it, so a one-time overlay leaves the list's length as it was. The last slot serves
  // for plotting only: with 499 of 500 in use, row 500 is drawn but not added.
  const int slot = std::min(t.StationCount + 1, t.StationCapacity);
  t.StationLine[static_cast<size_t>(slot)] = row;
  // The slot may still hold the path and counters of an earlier row, so both are blanked before
  // plotting.
  t.StationPath[static_cast<size_t>(slot)] = Space(StationTable::kPathWidth);
  t.StationCounters[static_cast<size_t>(slot)] = Space(StationTable::kCounterWidth);
  const bool in_view = PlotStation(st, 0, slot, "", 0, 0);
  if (add && in_view && slot < t.StationCapacity) t.StationCount = slot;
}

}  // namespace

std::string OverlayRow(const std::string& line, const std::string& utc_stamp) {
  const int k = Instr(line, "!");
  if (k == 0) return {};
  // Builds the fixed columns of a station row: the name in 1 to 10, "*" in 11 as the object type,
  // the stamp in 12 to 18, and the text after "!" from 19. "SHOP!4012.00N" thus has its latitude
  // start at column 19.
  return Fit(Fit(Left(line, k - 1), 10) + "*" + Fit(utc_stamp, 7) + Mid(line, k + 1), 80);
}

void LoadOverlaySet(Station& st, char key, const std::string& other_name) {
  const OverlaySet* set = nullptr;
  for (const OverlaySet& s : kSets)
    if (s.key == key) set = &s;
  if (!set) return;
  MapState& m = st.map;
  std::string name = key == 'O' ? other_name : set->file;
  if (name.empty()) return;
  // The list extension must be added before OverlayPath runs: "NWR." with APZ becomes "NWR.APZ",
  // which already has a dot and gains no ".POS".
  if (name.back() == '.') name += m.MapListExtension;
  std::string text;
  st.core.FileName = OverlayPath(name);
  if (!RunTrapped(st, [&] { text = ReadOverlayText(st, st.core.FileName); })) return;
  const bool add = Left(AskMenu(st, "[A] Add to p-list or Onetime-Overlay [O]"), 1) == "A";
  if (set->plot_mode != 1) m.PlotMode = set->plot_mode;
  // Labels are dropped when the view is too wide for the set: the "A" set keeps them at a range of
  // 256 and loses them at 512.
  if (m.MapRange > set->label_limit) m.CallsOn = 0;
  for (const std::string& line : SplitLines(text)) {
    // Lines starting with "*" are remarks for the operator and are shown, not plotted.
    if (Left(line, 1) == "*") {
      MapPrompt(st, Left(line, 78), 15);
    } else if (std::string row = OverlayRow(line, st.core.UtcStamp); !row.empty()) {
      PlaceOverlayRow(st, row, add);
    }
  }
  m.PlotMode = 0;
  m.CallsOn = -1;
}

int LoadOverlay(Station& st) {
  const std::string k =
      Left(AskMenu(st, "ATV, Crashes, Digis, Freqs, Gates, NWS, Other, RShcks, Stores, Voice, WX, Zips"), 1);
  if (k.empty()) return 0;
  // The name is asked for only with "O"; a letter that is not in kSets ends in LoadOverlaySet
  // without effect.
  LoadOverlaySet(st, k[0], k == "O" ? AskOtherName(st) : "");
  return 0;
}

namespace {

struct MileRecord {
  std::string route;
  double mile = 0, lat = 0, lon = 0;
};

// The first line is skipped as a heading, and a route of END stops the reading. A record needs
// three commas; each search depends on the one before, so c is 0 if any is missing.
std::vector<MileRecord> ReadMileRecords(const std::string& text) {
  std::vector<MileRecord> records;
  std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const int a = Instr(l, ","), b = a ? Instr(l, ",", a + 1) : 0, c = b ? Instr(l, ",", b + 1) : 0;
    const std::string route = Trim(a ? Left(l, a - 1) : l);
    if (route == "END") break;
    if (!c) continue;
    records.push_back({route, Val(Mid(l, a + 1, b - a - 1)), Val(Mid(l, b + 1, c - b - 1)), Val(Mid(l, c + 1))});
  }
  return records;
}

// The spacing widens with the view to keep markers apart: every 5 miles at a range of 16, every 20
// above 32.
double MileStep(double range) { return range <= 2 ? 2 : range <= 16 ? 5 : range <= 32 ? 10 : 20; }

void ListRoutes(Station& st, const std::vector<MileRecord>& records, const std::string& state) {
  int row = 2, col = 1;
  for (const MileRecord& r : records) {
    if (Left(r.route, 2) != state) continue;
    WriteAt(st, row, col, Fit(r.route + " " + NumText(r.mile), 15), 15);
    // Columns start at 1, 17, 33 and 49; the next would be 65, so the list stops after four.
    if (++row >= st.core.TextRows - 4) row = 2, col += 16;
    if (col > 64) break;
  }
}

void DrawMarker(Station& st, double lat, double lon, double mile) {
  const double x = Xval(st, lon), y = Yval(st, lat);
  // The radius grows as the view narrows but never falls below 6: a range of 7 gives 25, while 64
  // would give 2.7 and is raised. The caller has already ruled out a range of zero.
  st.platform.screen->Circle(ScreenPixel(x), ScreenPixel(y), std::max(175 / st.map.MapRange, 6.0), 15);
  DrawMapLabel(st, x, y, NumText(mile), 0, 7);
}

}  // namespace

void DrawMileMarkersOf(Station& st, const std::string& route) {
  std::string text;
  st.core.FileName = "SYSTEM\\MM-DATA.DAT";
  if (!RunTrapped(st, [&] { text = st.platform.files->Read(st.core.FileName); })) return;
  const std::vector<MileRecord> all = ReadMileRecords(text);
  if (Right(route, 1) == "?") return ListRoutes(st, all, Left(route, 2));
  std::vector<MileRecord> r;
  for (const MileRecord& rec : all)
    if (rec.route == route) r.push_back(rec);
  if (r.size() < 2 || !st.platform.screen || st.map.MapRange <= 0) return;
  const double step = MileStep(st.map.MapRange);
  size_t i = 0;
  // Both m and i only move forward, so the records of a route must be in rising mile order. Marks
  // before the first record are skipped, and the loop ends once m passes the last.
  for (double m = 0; m <= 900; m += step) {
    while (i + 1 < r.size() && r[i + 1].mile < m) ++i;
    if (i + 1 >= r.size()) break;
    const MileRecord& a = r[i];
    const MileRecord& b = r[i + 1];
    if (m < a.mile) continue;
    // The fraction of the way from a to b: between miles 10 and 30, mark 15 gives 5 / 20 = 0.25.
    // Two records at the same mile give 0 instead of a division by zero.
    const double f = b.mile > a.mile ? (m - a.mile) / (b.mile - a.mile) : 0;
    DrawMarker(st, a.lat + f * (b.lat - a.lat), a.lon + f * (b.lon - a.lon), m);
  }
}

int DrawMileMarkers(Station& st) {
  // Routes are compared exactly, so the answer is trimmed and put in capitals first.
  const std::string route = UCase(Trim(AskWithDefault(st, "State-Interstate (SSNN) or (SS?)", "")));
  if (!route.empty()) DrawMileMarkersOf(st, route);
  return 0;
}

}  // namespace tavro
