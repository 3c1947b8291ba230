// Overlay files of fixed points (POS folder) and the mile markers along
// the interstates (SYSTEM\MM-DATA.DAT).
#pragma once

#include <string>

namespace tavro {

struct Station;

// The row an overlay line makes, or "" when the line holds no "!".
std::string OverlayRow(const std::string& line, const std::string& utc_stamp);
// MAPS "Overlays": asks for the set and loads it. Returns a redraw action.
int LoadOverlay(Station& st);
// Loads one set by its menu key ("A", "D", ... "O" with the name given).
void LoadOverlaySet(Station& st, char key, const std::string& other_name);
// MAPS "Mrkrs": asks for the route and draws its markers. Returns a
// redraw action.
int DrawMileMarkers(Station& st);
void DrawMileMarkersOf(Station& st, const std::string& route);

}  // namespace tavro
