// Plotting one station row on the map: colour, position, symbol, label,
// vector, DF line, storm radii and circles.
#pragma once

#include <string_view>

namespace tavro {

struct Station;

// Plots row `slot`. mode 0 normal, non-zero the track replay (colour 11,
// the previous course vector erased); filter the display filter text;
// strength the DF signal-strength index; flags 2 draws in colour 1 over
// the previous symbol. Returns true (and sets LastPlotInView to -1) when
// the station lies within the view or is an area object.
bool PlotStation(Station& st, int mode, int slot, std::string_view filter, int strength, int flags);

// Every row 0 .. StationCount with the display filter.
void PlotAllStations(Station& st);

}  // namespace tavro
