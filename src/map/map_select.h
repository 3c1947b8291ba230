// Choosing the map for a view, the borders display and the saved views.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The catalogue entry that fits the current view best (the last entry
// that holds the whole view; 1 when none does). Updates the view's cosine.
int FitMapForView(Station& st);
// Chooses, makes resident and draws the map of the current view; a locked
// map is simply redrawn.
void SelectMapForView(Station& st);
// Back to the map: the screen goes to map mode and the map of the current
// view is chosen and drawn.
void RedrawMap(Station& st);
// Centres the view on a station's position and redraws.
void CentreMapOn(Station& st, int slot);
// Centre marks of maps of similar size and, in the borders display, their
// outlines and names.
void ShowMapMarks(Station& st);

// Odd digits recall a saved view, or set a fixed range at the cursor.
void RecallView(Station& st, int digit);
// "[" doubles and "]" halves the borders threshold.
void BorderRangeKey(Station& st, char key);
// The space bar leaves the borders display.
void LeaveBordersMode(Station& st);
// The lock toggle of the MAPS menu.
void ToggleMapLock(Station& st);

}  // namespace tavro
