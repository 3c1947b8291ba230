// The MAPS menu and its sub-menus: what each answer changes, and the
// redraw it asks for.
#pragma once

#include <string>

namespace tavro {

struct Station;

// What the MAPS menu asks its caller to do.
struct RedrawAction {
  int code = 0;
  std::string key;  // for code 4: "I" range up, "Q" range down, "G" Home
};
// The MAPS menu for an answer (a letter or a cursor key); its sub-menus
// are asked here.
RedrawAction MapsMenu(Station& st, const std::string& key);
RedrawAction ShowMenu(Station& st, const std::string& answer);
RedrawAction PlotsMenu(Station& st, const std::string& answer);
// MAP-CONFIG for an answer; `reply` is the answer to its question (colour
// numbers "background,foreground", the list extension, or the save digit).
RedrawAction MapConfigMenu(Station& st, const std::string& answer, const std::string& reply);
// Carries out an action (zoom keys through Zoom).
void CarryOutRedrawAction(Station& st, const RedrawAction& action);

}  // namespace tavro
