// Plotting 300 stations of mixed kinds on the headless screen (no map).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/cursor.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "station/whole_station.h"

namespace tavro {
namespace {

void BM_PlotAllStations(benchmark::State& state) {
  Screen screen;
  screen.SetMode(9);
  screen.SetTextRows(43);
  // Only a screen is attached: no clock, keyboard or files are set up for this plot.
  Platform platform;
  platform.screen = &screen;
  WholeStation st(platform);
  st.table.Create();
  st.core.TextRows = 43;
  st.core.RowHeight = 8;
  st.core.UtcStamp = "231200z";
  st.map.MapCenterLat = 38.98;
  st.map.MapCenterLon = 76.48;
  st.map.MapRange = 64;
  st.map.CenterCos = std::cos(38.98 / 57.296);
  // Called once centre, range and cosine are set, as the scale belongs to that view.
  UpdateViewScale(st);
  st.map.OverlayGlyphsLoaded = -1;  // no glyph file in this bench
  std::mt19937 rnd(11);
  std::uniform_real_distribution<double> lat(38.2, 39.7), lon(75.4, 77.6);
  const char* symbols[] = {"/-", "/>", "/_", "/#", "/k", "\\#", "/[", "/y", "/W", "/A"};
  for (int i = 1; i <= 300; ++i) {
    // Each of the ten symbols falls on 30 stations: 30 report weather, 30 course and speed, and
    // 240 are fixed.
    const std::string sym = symbols[i % 10];
    std::string row = Fit("N" + std::to_string(i) + "ABC", 9) + " @231155z" + FormatPosition(lat(rnd), lon(rnd));
    // The symbol is split around the longitude: its first character goes in column 27, its second
    // after the position, in column 37.
    SetChar(row, 27, sym[0]);
    row += sym[1];
    row += sym[1] == '_' ? "090/005g010t045r000" : (sym[1] == '>' ? "123/045 on the road" : "PHG5130 fixed");
    st.table.StationLine[i] = Fit(row, 80);
  }
  st.table.StationCount = 300;
  for (auto _ : state) PlotAllStations(st);
  // The 300 rows filled above plus row 0, which this benchmark leaves as Create made it.
  state.counters["stations"] = 301;
}
BENCHMARK(BM_PlotAllStations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavro
