/*
 * Gives a spotted station a row in the station table and, where possible, a position. PlaceDxSpot
 * cuts the call from fixed columns of the spot, tries the locator in its comment first and falls
 * back on LookupPrefix with the key from PrefixKey. The prefix file is read and parsed anew for
 * each lookup and each drawing of the prefix map, so no table is kept between calls. Its records
 * must stand in ascending key order, since the lookup stops at the first larger key.
 */
#include "ui/dx_spots.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/cw.h"
#include "core/position_text.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/projection.h"
#include "rx/grid_square.h"

namespace tavro {

namespace {

constexpr const char* kPrefixFile = "SYSTEM\\dxcalls.dat";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Between(const std::string& p, const char* low, const char* high) { return p >= low && p <= high; }

// The prefix file's text, or "" when it is not there.
std::string PrefixFileText(Station& st) {
  // No file access, a missing file and a failed read all count as an empty table: lookups then
  // find nothing and the map shows no keys.
  if (!st.platform.files) return {};
  try {
    return st.platform.files->Read(kPrefixFile);
  } catch (const PlatformError&) {
    return {};
  }
}

PrefixRecord ParseRecord(const std::string& line) {
  PrefixRecord r;
  size_t rest = 0;
  // Quotes let a key hold a comma or trailing blanks: the key #1, has to be quoted, or its own
  // comma would end it. Without a closing quote the rest of the line is the key and both
  // coordinates stay 0.
  if (!line.empty() && line[0] == '"') {
    const size_t close = line.find('"', 1);
    r.key = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    rest = close == std::string::npos ? line.size() : line.find(',', close);
  } else {
    rest = line.find(',');
    r.key = RTrim(line.substr(0, rest));
  }
  if (rest == std::string::npos || rest >= line.size()) return r;
  const std::string numbers = line.substr(rest + 1);
  const size_t comma = numbers.find(',');
  r.lat = Val(numbers.substr(0, comma));
  if (comma != std::string::npos) r.lon = Val(numbers.substr(comma + 1));
  return r;
}

// One whole number from INT(span x RND - offset).
double Spread(Station& st, int span, int offset) {
  std::uniform_real_distribution<double> rnd(0.0, 1.0);
  return std::floor(span * rnd(st.core.Random) - offset);
}

// The locator at the start of the spot's comment, when there is one.
GridSquare SpotLocator(Station& st, const std::string& spot, const std::string& call) {
  if (UCase(Mid(spot, 40, 4)) == "IOTA") return {};
  // The first blank from column 40 on gives the word's length: 44 means four characters, 46 means
  // six. Cutting to eight turns FN31 into "[FN31] /" and FN31PR into "[FN31PR]".
  const int v = Instr(spot, " ", 40);
  if (v != 44 && v != 46) return {};
  return ParseGridSquare(st, Left("[" + Mid(spot, 40, v - 40) + "] /", 8), 0, call);
}

}  // namespace

std::vector<PrefixRecord> ReadPrefixRecords(const std::string& text) {
  std::vector<PrefixRecord> records;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    PrefixRecord r = ParseRecord(line);
    // END stops the reading even when more lines follow.
    if (r.key == "END") break;
    records.push_back(std::move(r));
  }
  return records;
}

std::string PrefixKey(const std::string& call9) {
  const std::string p = Column(call9, 1, 3);
  // The area digit is the third character if that is a digit, else the second: VE3ABC gives *3,
  // and both KA1XYZ and W1AW give #1, by plain string comparison. The A range starts at the colon,
  // just after 9, so A4X stays a prefix of its own.
  const char r = IsDigit(CharAt(p, 3)) ? CharAt(p, 3) : CharAt(p, 2);
  if (Between(p, "VA ", "VEZ")) return std::string("*") + r + ",";
  const bool usa = Between(p, "A: ", "AG ") || Between(p, "K/ ", "KG ") || Between(p, "N/ ", "NG ") ||
                   Between(p, "W/ ", "WG ");
  return usa ? std::string("#") + r + "," : p;
}

std::string LookupPrefix(Station& st, const std::string& key) {
  const std::string k = Left(UCase(key), 3);
  bool matched = false;
  double lat = 0, lon = 0;
  for (const PrefixRecord& r : ReadPrefixRecords(PrefixFileText(st))) {
    // The last record not above the key wins, so an exact match is not needed: with G and HA in
    // the file, G3A takes G.
    if (r.key > k) break;
    matched = true;
    lat = r.lat;
    lon = r.lon;
  }
  if (!matched || lat == 0 || lon == 0) return {};
  // The offsets are whole degrees, -2 to 2 in latitude and -3 to 3 in longitude, drawn anew on
  // each call. Longitude wraps, 178 + 3 becoming -179, and latitude stops at 89.
  lat += Spread(st, 5, 2);
  lon += Spread(st, 7, 3);
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  lat = std::fmax(-89, std::fmin(89, lat));
  // Whole degrees only: the minutes are shown as unknown.
  std::string latitude = LatitudeText(lat);
  SetMid(latitude, 4, " .  ");
  return latitude + "\\" + LongitudeText(lon);
}

void PlaceDxSpot(Station& st, const std::string& stored_spot) {
  const std::string spot = Fit("DX de " + stored_spot, 75);
  const std::string call = Column(spot, 27, 9);
  // A spot without a call would make a row that looks empty.
  if (Trim(call).empty()) return;
  FindStation(st, call);
  if (st.core.CurrentSlot < 0) AddStation(st, call);
  const int slot = st.core.CurrentSlot;
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  std::string position, symbol;
  const GridSquare grid = SpotLocator(st, spot, call);
  if (!grid.position.empty()) {
    position = grid.position;
    symbol = std::string(1, grid.comment[0]) + " GridSQ/";
  } else {
    position = LookupPrefix(st, PrefixKey(call));
    symbol = "d ByCall/";
  }
  // The call is keyed before the position is tested, so a spot that cannot be placed is still
  // announced.
  if (st.settings.CwAnnounce) SendCw(st, Left(call, 6));
  if (CharAt(spot, 10) == '>' || position.empty()) return;
  // The slash fills column 11, and UtcStamp must be seven characters long for the position to
  // start at column 19.
  SetMid(st.table.StationLine[static_cast<size_t>(slot)], 11,
         "/" + st.core.UtcStamp + position + symbol + Mid(spot, 40, 28) + Mid(spot, 18, 8));
}

void ShowPrefixMap(Station& st) {
  const int rh = std::max(1, st.core.RowHeight);
  const int last_row = st.core.TextRows - 3;
  for (const PrefixRecord& r : ReadPrefixRecords(PrefixFileText(st))) {
    const ScreenPoint p = ProjectPoint(st, r.lat, r.lon);
    // Row 1 and the last three rows stay free: with 25 rows, keys appear in rows 2 to 22. The
    // negated test also skips a coordinate that is not a number, before it is cast.
    if (!(p.x >= 0 && p.x < Screen::kWidth && p.y >= rh && p.y < last_row * rh)) continue;
    const int row = static_cast<int>(p.y / rh) + 1;
    const int col = static_cast<int>(p.x / 8) + 1;
    // A key is cut at the right edge: in column 79 of 80 two characters fit.
    WriteAt(st, row, col, Left(RTrim(r.key), Screen::kColumns + 1 - col), 11);
  }
}

}  // namespace tavro
