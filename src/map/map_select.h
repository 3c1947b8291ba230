// Choosing the map for a view, the borders display and the MAPS menus.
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

// What the MAPS menu asks its caller to do.
struct RedrawAction {
  int code = 0;
  std::string key;  // for code 4: "I" range up, "Q" range down, "G" Home
};
// The MAPS menu for an answer (a letter or a cursor key); sub-menus are
// asked through the menu callout.
RedrawAction MapsMenu(Station& st, const std::string& key);
RedrawAction ShowMenu(Station& st, const std::string& answer);
RedrawAction PlotsMenu(Station& st, const std::string& answer);
// MAP-CONFIG for an answer; `reply` is the answer to its question (colour
// numbers "background,foreground", the list extension, or the save digit).
RedrawAction MapConfigMenu(Station& st, const std::string& answer, const std::string& reply);
// Carries out an action (zoom keys through Zoom).
void CarryOutRedrawAction(Station& st, const RedrawAction& action);

// Odd digits recall a saved view, or set a fixed range at the cursor.
void RecallView(Station& st, int digit);
// Key "O": the view saved with the configuration.
void RestoreHomeView(Station& st);
// "[" doubles and "]" halves the borders threshold.
void BorderRangeKey(Station& st, char key);
// The space bar leaves the borders display.
void LeaveBordersMode(Station& st);
// The lock toggle of the MAPS menu.
void ToggleMapLock(Station& st);

}  // namespace tavro
