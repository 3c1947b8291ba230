/*
 * Loads a map list text into the station's catalogue and takes the default view from its header.
 * The text is cut into lines; the first three give latitude, longitude and range, and the entries
 * after the begin marker fill MapCatalog from index 1. The count is set only once the entries are
 * stored, and a read that fails returns before any of this, so the earlier catalogue stays in
 * place. A separate function compares a cursor position with fixed boundaries to advise a regional
 * list.
 */
#include "map/map_list.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/error_trap.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_state.h"

namespace tavro {

namespace {

constexpr int kCatalogCapacity = 170;

// Carriage returns are dropped, so both common line endings work. Blank lines inside the text are
// kept, because the header is read by line position.
std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : data) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Length of the leading number of a header line: up to a comma or blank.
int NumberLength(const std::string& s) {
  const int comma = Instr(s, ","), blank = Instr(s, " ");
  if (comma && blank) return std::min(comma, blank) - 1;
  // When one of the two is missing its position is 0, so the larger is the one found: "40.5,N"
  // gives max(5, 0) - 1 = 4.
  if (comma || blank) return std::max(comma, blank) - 1;
  return static_cast<int>(s.size());
}

// The text after the header number and its terminator.
std::string HeaderComment(std::string_view line) {
  const std::string s = LTrim(line);
  return Mid(s, NumberLength(s) + 2);
}

// A centre within half a degree of 0, 0 rounds to zero on both axes and counts as not set.
bool MapCentreSet(const Station& st) {
  return std::lround(st.map.MapCenterLat) != 0 || std::lround(st.map.MapCenterLon) != 0;
}

// Reads the file; false (after the notices) when it could not be read.
bool ReadListFile(Station& st, std::string& data) {
  const std::string path = "MAPLISTS\\MAPLIST." + st.map.MapListExtension;
  try {
    data = st.platform.files->Read(path);
    return true;
  } catch (const PlatformError& e) {
    if (e.code() != errc::kFileNotFound) {
      MapPrompt(st, "Can't find MAP or MAPS directory", 12);
      return false;
    }
  }
  // With a view already in use the program carries on: the extension falls back to USA, but that
  // list is not read until the next load.
  if (MapCentreSet(st)) {
    MapPrompt(st, "FILE NOT FOUND", 12);
    st.map.MapListExtension = "USA";
    return false;
  }
  MapPrompt(st, "Can't run without MAPLIST." + st.map.MapListExtension + "!", 12);
  st.map.MapFault = path + " is missing";
  st.map.MapListFatal = -1;
  throw QuitProgram{};
}

void ReadHeader(Station& st, const std::vector<std::string>& lines) {
  MapState& m = st.map;
  auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  m.ListDefaultLat = HeaderNumber(line(0));
  m.ListDefaultLon = HeaderNumber(line(1));
  m.ListDefaultRangeRaw = HeaderNumber(line(2));
  m.ListDefaultRange = PowerOfTwoBelow(m.ListDefaultRangeRaw);
  // The word must start at character 15 or later of the first line's comment; an earlier one
  // leaves the flag at 0.
  m.DefaultListFlag = Instr(HeaderComment(line(0)), "DEFAULT") > 14 ? -1 : 0;
  m.SavedViews[1] = SavedView{m.ListDefaultLat, m.ListDefaultLon, m.ListDefaultRange};
}

// Splits an entry line at commas into name, latitude, longitude, range.
MapCatalogEntry ParseEntry(const std::string& line) {
  std::string f[4];
  int start = 1;
  for (int i = 0; i < 4; ++i) {
    const int comma = Instr(line, ",", start);
    f[i] = comma ? Mid(line, start, comma - start) : Mid(line, start);
    if (!comma) break;
    start = comma + 1;
  }
  MapCatalogEntry e;
  e.name = Fit(f[0], 21);
  e.latitude = Val(f[1]);
  e.longitude = Val(f[2]);
  e.range = Val(f[3]);
  return e;
}

bool Accepted(const MapCatalogEntry& e) {
  const unsigned char first = static_cast<unsigned char>(CharAt(e.name, 1));
  return first > ' ' && first != '*';
}

int ReadEntries(Station& st, const std::vector<std::string>& lines) {
  // The search starts at the fifth line. Without an exact marker line i runs past the end, no
  // entry is read and 1 is returned, which makes the count 0.
  size_t i = 4;
  while (i < lines.size() && lines[i] != "* BEGIN *") ++i;
  int index = 1;
  // The last index filled is 170, the final element of MapCatalog; rejected lines use up no index.
  for (++i; i < lines.size() && index <= kCatalogCapacity; ++i) {
    MapCatalogEntry e = ParseEntry(lines[i]);
    if (!Accepted(e)) continue;
    st.map.MapCatalog[index++] = e;
  }
  return index;
}

void WarnTooMany(Station& st) {
  Screen& s = *st.platform.screen;
  s.Cls();
  WriteAt(st, 12, 25, "Too many MAPS in MAPLIST.map", 12);
  if (st.platform.host) st.platform.host->Wait(4);
}

}  // namespace

double HeaderNumber(std::string_view line) {
  const std::string s = LTrim(line);
  return Val(Left(s, NumberLength(s)));
}

double PowerOfTwoBelow(double range) {
  if (!(range > 0)) return range;
  // The small addend keeps an exact power from dropping a step through rounding: 64 stays 64,
  // while 100 has a log2 of 6.64 and also gives 64.
  return std::pow(2.0, std::floor(std::log2(range) + 0.000001));
}

void LoadMapList(Station& st) {
  MapState& m = st.map;
  std::string data;
  if (!ReadListFile(st, data)) return;
  const std::vector<std::string> lines = SplitLines(data);
  ReadHeader(st, lines);
  const int next = ReadEntries(st, lines);
  m.MapCatalogCount = next - 1;
  if (next >= 169) WarnTooMany(st);
  if (st.core.NoHomePosition) {
    st.core.NoHomePosition = 0;
    m.MapCenterLon = m.ListDefaultLon;
    m.MapCenterLat = m.ListDefaultLat;
    m.MapRange = m.ListDefaultRange;
  } else {
    MapPrompt(st, " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ", 14);
  }
}

std::string SuggestRegionalList(const Station& st, double t, double u) {
  std::string region;
  // The dividing line slopes with latitude: at t = 40 it lies at 40 * 0.175 + 88.29375 = 95.29
  // degrees west.
  if (u <= t * 0.175 + 88.29375) {
    if (t >= 36.5) {
      if (u < 73.4 && t > 41.1) region = "NEA";
      else if (u < (46.5 - t) * 0.6 + 77) region = "EAS";
      else region = "MID";
    } else {
      region = "SE";
    }
  } else {
    region = "CEN";
    if (u > 109) region = "WES";
    // Tested last so that it overrides WES: t = 45, u = 110 ends as NW.
    if (u > 104 && t > 42) region = "NW";
  }
  const std::string& ext = st.map.MapListExtension;
  if (region != ext && !ext.empty() && Instr("USA CEN WES NW SE NEA EAS MID", ext) > 0)
    return "Below 32mi, Consider M-C-C to ." + region;
  return {};
}

}  // namespace tavro
