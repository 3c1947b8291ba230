/*
 * Turns a one-letter answer into a change of the map's feature switches and a code for how much to
 * redraw. ToggleAll sets several switches at once, with -1 for on and 0 for off.
 */
#include "map/features_menu.h"

#include "console/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"

namespace tavro {

namespace {

void ToggleAll(MapState& m) {
  if (Toggle(m.MapsOn)) {
    m.RoadsOn = m.WaterOn = m.BordersOn = m.CallsOn = m.HeadingsOn = -1;
    m.LabelColour = 1;
    m.DimOn = 0;
  } else {
    // Turning all off clears only roads and water; borders, calls and headings keep their state.
    m.RoadsOn = m.WaterOn = 0;
  }
}

int AskLabelColour(Station& st, const std::string& reply) {
  std::string answer = reply;
  if (answer.empty()) answer = AskWithDefault(st, "Enter Color (0-7)", Str(st.map.LabelColour));
  // The mask keeps the colour within 0 to 15, so 17 becomes 1; a blank answer leaves it as it was.
  if (!Trim(answer).empty()) st.map.LabelColour = IVal(answer) & 15;
  return 3;
}

}  // namespace

int FeaturesMenu(Station& st, const std::string& answer, const std::string& colour_reply) {
  MapState& m = st.map;
  switch (CharAt(UCase(answer), 1)) {
    case 'A': ToggleAll(m); return 1;
    case 'B': Toggle(m.BordersOn); return 1;
    // Calls switched on need only a replot of the stations, but taking them off the map needs a
    // full redraw.
    case 'C': return Toggle(m.CallsOn) ? 2 : 1;
    case 'D': Toggle(m.DimOn); return 1;
    case 'H': return Toggle(m.HeadingsOn) ? 2 : 1;
    case 'L': return AskLabelColour(st, colour_reply);
    case 'R': Toggle(m.RoadsOn); return 1;
    case '*': Toggle(m.RailOn); return 1;
    case 'W': Toggle(m.WaterOn); return 1;
    case ' ': return 0;  // empty answer
    default: return 1;
  }
}

}  // namespace tavro
