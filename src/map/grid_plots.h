// Grid plots over the map: Maidenhead squares and the CAPgrid search grid.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The 6-character Maidenhead locator of a point (west-positive longitude).
std::string MaidenheadLocator(double lat, double lon);
// PLOTS "GdSQ": the grid lines when asked, and always the cursor's locator.
void DrawGridSquares(Station& st, bool draw);
// The CAPgrid at a map of catalogue range r, as its mode allows.
void DrawCapGrid(Station& st, double r);
// The PLOTS items served here ("C" CAPgrid, "G" GdSQ); a redraw action.
int OtherPlots(Station& st, const std::string& answer);
// The CAPgrid under every map, unless disabled, at the range of the map
// drawn.
void DrawCapGridOverlay(Station& st);

}  // namespace tavro
