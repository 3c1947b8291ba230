// One complete map screen, and the small text helpers of the map page.
#pragma once

#include "core/screen_text.h"

#include <string>

namespace tavro {

struct Station;

// Draws the whole map screen of the current slot, in its fixed order.
void DrawMapScreen(Station& st);
// The vectors of the current slot; returns false when a key ended them.
bool DrawVectors(Station& st);

// The prompt line (the bottom row), cleared and written.
void MapPrompt(Station& st, const std::string& text, int colour);
// A frame around text rows row1..row2 between two x positions.
void FrameRows(Station& st, int row1, int row2, int x1, int x2, int colour);
// The frame that marks a locked map.
void DrawLockFrame(Station& st, int colour);

}  // namespace tavro
