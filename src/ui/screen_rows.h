// Whole text rows: cleared, framed, and their geometry in pixels. Text at
// a cell goes through the core's WriteAt.
#pragma once

#include <string>
#include <string_view>

#include "map/map_draw.h"

namespace tavro {

struct Station;

// Blanks a whole text row (cells and pixels).
void ClearRow(Station& st, int row);
// Clears the row, prints text from column 1 and frames the row in colour.
void ShowFramedRow(Station& st, int row, std::string_view text, int colour);
// Top and bottom pixel of a text row.
int RowTop(const Station& st, int row);
int RowBottom(const Station& st, int row);
// A map or a page that does not take the whole screen is showing.
bool MapShown(const Station& st);
// Back to the map: the map of the current view is chosen and drawn.
void RedrawMap(Station& st);
// Centres the view on a station's position and redraws.
void CentreMapOn(Station& st, int slot);

}  // namespace tavro
