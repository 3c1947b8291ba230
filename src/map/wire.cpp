#include "map/wire.h"

#include "core/station.h"
#include "map/cursor.h"
#include "map/map_select.h"

namespace tavro {

void WireMap(Station& st) {
  st.hooks.DrawMap = [](Station& s) { SelectMapForView(s); };
  st.hooks.MouseToKey = [](Station& s) { MouseToKey(s); };
}

}  // namespace tavro
