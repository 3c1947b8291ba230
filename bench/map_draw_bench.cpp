// A full map screen: 3000 map points, labels and 300 plotted stations; and
// the same with a 20,000-station table, 1,000 of them in view.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/cursor.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_state.h"
#include "station/whole_station.h"

namespace tavro {
namespace {

// Time stands still at noon, in step with the 1200 stamps set below, so the stations do not age
// however long the benchmark runs.
class StillClock : public Clock {
 public:
  double Now() const override { return 12 * 3600; }
  std::string Date() const override { return "12-23-2026"; }
  std::string Time() const override { return "12:00:00"; }
  void Set(const std::string&, const std::string&) override {}
  // Code that waited for this reading to advance would never finish.
  double Monotonic() const override { return 0; }
};

// Keeps input out of the redraw: no key is ever waiting.
class NoKeys : public Keyboard {
 public:
  std::string Poll() override { return {}; }
  bool Pending() const override { return false; }
};

// One map file, served from memory.
class OneFile : public Files {
 public:
  std::string data;
  // The path is ignored, so any file asked for yields the map text.
  std::string Read(std::string_view) override { return data; }
  void Write(std::string_view, std::string_view) override {}
  void Append(std::string_view, std::string_view) override {}
  bool Exists(std::string_view) override { return true; }
  std::vector<std::string> List(std::string_view) override { return {}; }
  void Remove(std::string_view) override {}
  void Rename(std::string_view, std::string_view) override {}
  void MakeDir(std::string_view) override {}
};

// Packs a point into three bytes: x in steps of 16, y in steps of 8, then both remainders. For x
// 100, y 50 they are 27+6, 27+6 and 27+4*8+2, that is 33, 33, 61. The 27 keeps every byte clear of
// the line-end characters.
std::string Code(int x, int y) {
  return {static_cast<char>(27 + x / 16), static_cast<char>(27 + y / 8), static_cast<char>(27 + (x % 16) * 8 + y % 8)};
}

// 30 wandering polylines of 99 points over the view (3000 entries with
// their markers) and 100 labels, around 38.98 N 76.48 W at 800 units/degree.
std::string SyntheticMap() {
  std::mt19937 rnd(7);
  std::uniform_int_distribution<int> step(-40, 40), start_x(100, 2800), start_y(100, 1600);
  // Measured from 40.05, 78.30 at 800 units a degree, the view centre lies at x 1456, y 856, about
  // the middle of the start ranges above.
  std::string map = "40.05\r\n78.30\r\n800\r\n0\r\n0\r\n0\r\n0\r\nLineFormat\r\n";
  const int colours[] = {3, 3, 3, 6, 3, 12, 3, 4, 3, 8};
  for (int line = 0; line < 30; ++line) {
    map += std::to_string(colours[line % 10]) + "\r\n";
    int x = start_x(rnd), y = start_y(rnd);
    for (int p = 0; p < 99; ++p) {
      // The clamps bound what Code can produce: 3600/16 and 1800/8 are both 225, so the largest
      // byte is 252 and still fits.
      x = std::clamp(x + step(rnd), 1, 3600);
      y = std::clamp(y + step(rnd), 0, 1800);
      map += Code(x, y);
    }
    map += "\r\n";
  }
  // Ends the polylines; the label lines follow.
  map += "-1\r\n";
  // Labels form a 10 by 10 grid: the units digit of i steps the latitude, the tens digit the
  // longitude. Town37 stands at 39.2, 76.14.
  for (int i = 0; i < 100; ++i)
    map += "Town" + std::to_string(i) + "," + std::to_string(38.5 + (i % 10) * 0.1) + "," +
           std::to_string(75.6 + (i / 10) * 0.18) + ",64\r\n";
  return map;
}

// Stations of mixed kinds: fixed, mobile with course and speed, and weather
// stations; up to 300 spread over the view, the others over the world.
void AddStations(Station& st, int count) {
  std::mt19937 rnd(11);
  std::uniform_real_distribution<double> lat(38.2, 39.7), lon(75.4, 77.6);
  std::uniform_real_distribution<double> world_lat(-60, 70), world_lon(-179, 179);
  // Up to 300 stations all fall in the view; beyond that one in twenty does, so 20,000 gives
  // 1,000.
  const int in_view = count <= 300 ? count : count / 20;
  const char* symbols[] = {"/-", "/>", "/_", "/#", "/k", "\\#", "/[", "/y"};
  for (int i = 0; i < count; ++i) {
    const std::string sym = symbols[i % 8];
    const bool near = i < in_view;
    const std::string position = near ? FormatPosition(lat(rnd), lon(rnd)) : FormatPosition(world_lat(rnd), world_lon(rnd));
    std::string row = Fit("N" + std::to_string(i) + "ABC", 9) + " !231155z" + position;
    // Column 27 is the separator between latitude (19-26) and longitude (28-36) and holds the
    // first symbol character; the second is appended as column 37.
    SetChar(row, 27, sym[0]);
    row += sym[1];
    row += sym[1] == '_' ? "090/005g010t045r000" : (sym[1] == '>' ? "123/045 on the road" : "PHG5130 a fixed station");
    st.table.StationLine[i] = Fit(row, 80);
  }
  // Rows start at 0 here, so StationCount is the highest row used, not the number of stations.
  st.table.StationCount = count - 1;
}

void BM_FullMapRedraw(benchmark::State& state) {
  Screen screen;
  screen.SetMode(9);
  screen.SetTextRows(43);
  StillClock clock;
  NoKeys keys;
  OneFile files;
  files.data = SyntheticMap();
  // Holds plain pointers to the objects above, which are declared before the station and so
  // outlive it.
  Platform platform;
  platform.screen = &screen;
  platform.clock = &clock;
  platform.keyboard = &keys;
  platform.files = &files;
  WholeStation st(platform);
  const int stations = static_cast<int>(state.range(0));
  // Leaves room for the larger run and never goes below the default; Create comes after it and
  // before AddStations writes rows.
  st.table.StationCapacity = std::max(StationTable::kDefaultCapacity, stations + 1);
  st.table.Create();
  st.core.TextRows = 43;
  st.core.RowHeight = 8;
  st.core.UtcStamp = "231200z";  // the reports are five minutes old: drawn in colour
  st.core.LocalStamp = "231200";
  st.map.MapCatalog[1] = MapCatalogEntry{Fit("BENCH", 21), 38.98, 76.48, 64};
  st.map.MapCatalogCount = 1;
  st.map.MapCenterLat = 38.98;
  st.map.MapCenterLon = 76.48;
  st.map.MapRange = 64;
  // 57.296 is degrees per radian; the cosine comes to about 0.777.
  st.map.CenterCos = std::cos(38.98 / 57.296);
  AddStations(st, stations);
  // Loads the map by its catalogue index before the loop, so entry 1 and the file source must
  // already be in place.
  MakeResident(st, 1);
  const int points = st.map.Slots[st.map.CurrentMapSlot].PointCount;
  for (auto _ : state) DrawMapScreen(st);
  state.counters["map_points"] = points;
  // Adds row 0 back, so the counter shows 300 or 20,000.
  state.counters["stations"] = st.table.StationCount + 1;
}
BENCHMARK(BM_FullMapRedraw)->Arg(300)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavro
