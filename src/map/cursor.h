// The map cursor: drawing, movement, position readout, the centre-to-cursor
// distance display and the mouse.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Captures the cursor sprite: a yellow circle of radius 4 in a 9 x 7 block.
void CaptureCursorSprite(Station& st);
// Erases the cursor at its old point and draws it at the cursor position,
// with the position readout.
void ShowCursor(Station& st);
// Removes the cursor from the screen (drawing it twice erases it).
void EraseCursor(Station& st);
// Puts the cursor on a position and shows it.
void SetCursor(Station& st, double lat, double lon);
// Moves the cursor by pixels' worth of the view (north and west positive),
// divided by the pan divisor.
void MoveCursor(Station& st, double north_pixels, double west_pixels);
// The digit keys 8, 2, 4, 6 (20 pixels) and the arrows (5); Esc puts the
// cursor on the map centre. False for any other key.
bool CursorKey(Station& st, const std::string& key);
void CursorToCentre(Station& st);

// "DDMM.mmN/DDDMM.mmW": the StationLine layout of a position.
std::string FormatPosition(double lat, double lon);
// The readout rows at the top left of the map.
void ShowCursorReadout(Station& st);

// Distance and bearing from the map centre to the cursor, the lines that
// show them and optionally the range rings. Returns nautical miles.
double CentreToCursor(Station& st, bool with_rings);

// Turns the mouse into cursor moves and key texts (KeyIn); opens and reads
// the zoom bar.
void MouseToKey(Station& st);

}  // namespace tavro
