// Zooming, stepping through stations, fitting the view and hooking.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Multiplies the range (and the borders threshold) by factor, re-centres on
// the cursor, works out the regional-list advisory and redraws.
void Zoom(Station& st, double factor);
// The zoom factor of an extended key (PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn,
// Home), 0 for any other key.
double ZoomFactorOfKey(const std::string& key);
// Zooms for such a key; false when the key is not a zoom key.
bool ZoomKey(Station& st, const std::string& key);

// "+", ">", "." step forward, "-", "<", "," back; ">" "." "<" "," skip
// stations outside the view. Hooks the station found and returns its slot.
int StepStation(Station& st, char key);
// F9: centre and range from the box holding every station; redraws.
void FitAllStations(Station& st);
// Centres the view and the cursor on a station and redraws; a row without
// a position leaves the view alone.
void CentreOnStation(Station& st, int slot);
// Enter on the map: hooks the station nearest the cursor (or un-hooks it
// when it is hooked already). Returns the nearest slot.
int HookNearest(Station& st);

}  // namespace tavro
