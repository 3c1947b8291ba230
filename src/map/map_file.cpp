/*
 * Turns the text of a map file into points and labels in one of three resident slots, then has the
 * screen drawn. MakeResident searches the slots by name and otherwise loads: ChooseLoadSlot picks
 * a slot, ReadMapText fills a LoadedMap, and StoreInSlot copies it over. In the stored points an x
 * of 0 starts a new polyline with its colour in y, the form DrawVectors walks through. ClampRange
 * reads the current slot, so it has to follow the load.
 */
#include "map/map_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/error_trap.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_list.h"
#include "map/map_state.h"

namespace tavro {

namespace {

constexpr int kSubscriptOutOfRange = 9;

// Lines of a file, CR LF or LF, with nothing else removed: point codes may
// end in a blank.
class LineReader {
 public:
  // Keeps a reference to the text, so the string must outlive the reader. Past the end, Next goes
  // on returning empty lines.
  explicit LineReader(const std::string& data) : data_(data) {}
  bool AtEnd() const { return pos_ >= data_.size(); }
  std::string Next() {
    if (AtEnd()) return {};
    size_t nl = data_.find('\n', pos_);
    if (nl == std::string::npos) nl = data_.size();
    std::string line = data_.substr(pos_, nl - pos_);
    pos_ = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

 private:
  const std::string& data_;
  size_t pos_ = 0;
};

// The points and labels of a map while it is read; copied into the slot
// only when the whole file was taken.
struct LoadedMap {
  double origin_lat = 0, origin_lon = 0, units = 0;
  // Entry 0 is a filler, so the first point and the first label land at 1 and size() - 1 is the
  // count.
  std::vector<int16_t> x{0}, y{0};
  std::vector<MapLabel> labels{MapLabel{}};
};

// Clamped before rounding: a huge value keeps its sign.
int16_t Clamp16(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0))); }

void AddPoint(LoadedMap& map, double x, double y_scaled) {
  if (static_cast<int>(map.x.size()) > MapSlot::kMaxPoints)
    throw PlatformError(kSubscriptOutOfRange, "map file: too many points");
  map.x.push_back(Clamp16(x));
  map.y.push_back(Clamp16(y_scaled));
}

void AddMarker(LoadedMap& map, double colour) { AddPoint(map, 0, colour); }

void AddCode(Station& st, LoadedMap& map, std::string_view code) {
  const MapUnits u = DecodePoint(code);
  // The vertical scale goes into y here, at loading; DrawVectors does not apply it to the points
  // again.
  AddPoint(map, u.x, u.y * st.core.VerticalScale);
}

// Plain format: number pairs separated by commas or line ends.
void ReadPlainVectors(Station& st, LineReader& in, LoadedMap& map) {
  std::vector<std::string> fields;
  size_t next = 0;
  // Takes the next field, reading on over line ends as needed. At the end of the file ok turns
  // false and stays so, which lets the caller test it once after two reads.
  auto number = [&](bool& ok) {
    while (next >= fields.size()) {
      if (in.AtEnd()) return ok = false, 0.0;
      fields.clear();
      next = 0;
      std::string line = in.Next();
      size_t start = 0;
      for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
      fields.push_back(line.substr(start));
    }
    ok = true;
    return Val(fields[next++]);
  };
  for (bool ok = true;;) {
    const double x = number(ok), y = number(ok);
    if (!ok) return;
    // An x of 0 is no point: with y at -1 it ends the vectors, otherwise the next number is a
    // colour. The fields 0, 0, 4 start a polyline in colour 4.
    if (x != 0) {
      AddPoint(map, x, y * st.core.VerticalScale);
      continue;
    }
    if (y == -1) return;
    const double colour = number(ok);
    if (!ok) return;
    fields.clear();  // the rest of the colour's line is discarded
    AddMarker(map, colour);
  }
}

void ReadCompressedVectors(Station& st, LineReader& in, LoadedMap& map) {
  while (!in.AtEnd()) {
    const std::string line = in.Next();
    if (line == " 0,0") {
      AddMarker(map, HeaderNumber(in.Next()));
    } else if (line == " 0,-1") {
      // The line after the end mark is dropped, or ReadLabels would take it for a label.
      in.Next();
      return;
    } else if (!line.empty()) {
      AddCode(st, map, line);
    }
  }
}

void ReadLineFormatVectors(Station& st, LineReader& in, LoadedMap& map) {
  while (!in.AtEnd()) {
    const double colour = HeaderNumber(in.Next());
    if (colour == -1) return;
    AddMarker(map, colour);
    const std::string codes = in.Next();
    for (int i = 1; i <= static_cast<int>(codes.size()); i += 3) AddCode(st, map, Mid(codes, i, 3));
  }
}

void ReadLabels(LineReader& in, LoadedMap& map) {
  while (!in.AtEnd()) {
    const std::string line = in.Next();
    if (Trim(line).empty()) continue;
    if (static_cast<int>(map.labels.size()) > MapSlot::kMaxLabels)
      throw PlatformError(kSubscriptOutOfRange, "map file: too many labels");
    // Positions count from 1. In TOWN,40,105,64 the commas stand at 5, 8 and 12, which gives
    // latitude 40, longitude 105 and threshold 64.
    const int c1 = Instr(line, ","), c2 = Instr(line, ",", c1 + 1), c3 = Instr(line, ",", c2 + 1);
    MapLabel l;
    l.text = Fit(c1 ? Left(line, c1 - 1) : line, 12);
    l.lat = c1 ? Val(Mid(line, c1 + 1, c2 ? c2 - c1 - 1 : 9999)) : 0;
    l.lon = c2 ? Val(Mid(line, c2 + 1, c3 ? c3 - c2 - 1 : 9999)) : 0;
    l.threshold = c3 ? Val(Mid(line, c3 + 1)) : 0;
    map.labels.push_back(l);
  }
}

void StoreInSlot(MapSlot& slot, LoadedMap& map, const std::string& name) {
  slot.OriginLat = map.origin_lat;
  slot.OriginLon = map.origin_lon;
  slot.MapUnitsPerDegree = map.units;
  slot.PointCount = static_cast<int>(map.x.size()) - 1;
  slot.LabelCount = static_cast<int>(map.labels.size()) - 1;
  std::copy(map.x.begin(), map.x.end(), slot.X.begin());
  std::copy(map.y.begin(), map.y.end(), slot.Y.begin());
  std::copy(map.labels.begin(), map.labels.end(), slot.Labels.begin());
  slot.FileName = name;
}

// With the counts at 0 the old points and labels are no longer drawn, and the cleared name keeps
// MakeResident from matching this slot.
void EmptySlot(MapSlot& slot) {
  slot.FileName.clear();
  slot.PointCount = 0;
  slot.LabelCount = 0;
}

void ReadMapText(Station& st, const std::string& data, const std::string& shown_name, LoadedMap& map) {
  LineReader in(data);
  map.origin_lat = HeaderNumber(in.Next());
  map.origin_lon = HeaderNumber(in.Next());
  map.units = HeaderNumber(in.Next());
  for (int i = 0; i < 4; ++i) in.Next();
  const std::string format = in.Next();
  MapPrompt(st, " ***  LOADING (" + shown_name + ") INTO RAM.  FORMAT is " + format, 12);
  if (format == "Compressed") ReadCompressedVectors(st, in, map);
  else if (format == "LineFormat") ReadLineFormatVectors(st, in, map);
  else ReadPlainVectors(st, in, map);
  ReadLabels(in, map);
}

}  // namespace

// The first two characters give the high parts of x and y; the third is split, its eighths going
// to x and the remainder to y. ABD has the values 38, 39 and 41, so x is 38 * 16 + 5 = 613 and y
// is 39 * 8 + 1 = 313.
MapUnits DecodePoint(std::string_view code) {
  const int a = static_cast<unsigned char>(CharAt(code, 1)) - 27;
  const int b = static_cast<unsigned char>(CharAt(code, 2)) - 27;
  const int c = code.size() >= 3 ? static_cast<unsigned char>(CharAt(code, 3)) - 27 : 0;
  // Characters missing from a short group count as nothing.
  const int av = code.size() >= 1 ? a : 0, bv = code.size() >= 2 ? b : 0;
  // floor keeps the remainder within 0 to 7 for a negative c too, where integer division would
  // not.
  const int chi = static_cast<int>(std::floor(c / 8.0));
  return MapUnits{av * 16 + chi, bv * 8 + (c - 8 * chi)};
}

std::string MapFilePath(std::string_view name) {
  std::string path = Trim(name);
  // The search starts at the third character, so a leading .. is not taken for an extension: ..\CA
  // becomes ..\CA.MAP, and CA becomes MAPS\CA.MAP.
  if (Instr(Mid(path, 3), ".") == 0) path += ".MAP";
  const bool rooted = (path.size() >= 2 && path[1] == ':') || Left(path, 1) == "\\" || Left(path, 2) == "..";
  if (!rooted) path = "MAPS\\" + path;
  return path;
}

int ChooseLoadSlot(Station& st) {
  MapState& m = st.map;
  if (m.NextMapSlot <= 2) return m.NextMapSlot;
  double least = 9999;
  int pick = 0;
  // Reached only once NextMapSlot has passed 2; on a tie the lowest slot wins.
  for (int i = 0; i < 3; ++i)
    if (m.Slots[i].UseCount < least) least = m.Slots[i].UseCount, pick = i;
  for (auto& s : m.Slots) s.UseCount = 1;
  m.NextMapSlot = pick;
  return pick;
}

// 3000 points and 199 labels, a line each, with room for long lines and
// comments; a larger file cannot be a map and is not held whole.
constexpr size_t kMapFileBytes = 1 << 20;

bool LoadNamedMap(Station& st, const std::string& name) {
  MapState& m = st.map;
  const int slot = ChooseLoadSlot(st);
  MapPrompt(st, " Spinning up disk...", 12);
  std::string data;
  const std::string path = MapFilePath(name);
  try {
    data = st.platform.files->ReadUpTo(path, kMapFileBytes);
  } catch (const PlatformError& err) {
    const bool missing = err.code() == errc::kFileNotFound || err.code() == errc::kPathNotFound;
    m.MapFault = missing ? path + " is missing" : path + " cannot be read (" + err.what() + ")";
    if (Trim(name).empty()) m.MapFault = "MAPLISTS\\MAPLIST." + m.MapListExtension + " lists no maps";
    if (err.code() == errc::kFileNotFound) {
      if (st.platform.host) st.platform.host->Wait(1);
      m.CurrentMapSlot = 0;
    } else {
      MapPrompt(st, "Maps or MAPS directory not found!", 12);
    }
    return false;
  }
  if (data.size() > kMapFileBytes) {
    m.MapFault = path + " is over 1 MiB: no map is that large, not loaded";
    return false;
  }
  LoadedMap map;
  try {
    ReadMapText(st, data, Trim(name), map);
  } catch (...) {
    m.MapFault = path + " is damaged";
    // A parse failure empties the chosen slot, whereas a failed read above leaves its former map
    // in place.
    EmptySlot(m.Slots[slot]);
    throw;
  }
  StoreInSlot(m.Slots[slot], map, name);
  m.MapEverLoaded = -1;
  m.CurrentMapSlot = slot;
  // After slot 2 this becomes 3, which sends the next load to the use counts.
  m.NextMapSlot = slot + 1;
  return true;
}

void LoadMapFile(Station& st, int entry) {
  MapState& m = st.map;
  if (entry < 1 || entry >= static_cast<int>(m.MapCatalog.size())) return;
  LoadNamedMap(st, m.MapCatalog[entry].name);
}

void ClampRange(Station& st) {
  MapState& m = st.map;
  m.MapRange = std::min(m.MapRange, 8192.0);
  // A map under 2400 units a degree stops at 0.125, a finer one at 0.03125: a range of 0.05 is
  // raised to 0.125 on the first and kept on the second.
  if (m.MapRange < 0.125 && m.Slots[m.CurrentMapSlot].MapUnitsPerDegree < 2400) m.MapRange = 0.125;
  m.MapRange = std::max(m.MapRange, 0.03125);
  // This test has to come before the drawing, since DrawMapScreen sets LastDrawnMap to the current
  // name at its end.
  if (m.Slots[m.CurrentMapSlot].FileName != m.LastDrawnMap && !m.BordersMode) m.BorderRange = m.MapRange;
}

void MakeResident(Station& st, int entry) {
  MapState& m = st.map;
  const std::string name = entry >= 1 && entry < static_cast<int>(m.MapCatalog.size())
                               ? m.MapCatalog[entry].name : std::string();
  bool found = false;
  for (int i = 0; i < 3 && !name.empty(); ++i)
    if (m.Slots[i].FileName == name) m.CurrentMapSlot = i, found = true;
  if (!found) LoadMapFile(st, entry);
  if (!m.MapEverLoaded) {
    st.platform.screen->Cls();
    WriteAt(st, 12, 10, "Can't find MAPS!  Did you use PKUNZIP -d when you installed TAVRO???", 12);
    m.FatalNoMaps = -1;
    if (m.MapFault.empty()) m.MapFault = "MAPLISTS\\MAPLIST." + m.MapListExtension + " lists no maps";
    throw QuitProgram{};
  }
  ClampRange(st);
  DrawMapScreen(st);
}

}  // namespace tavro
