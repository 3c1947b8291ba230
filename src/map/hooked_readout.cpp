/*
 * Puts one station on show: the cursor moves onto it, a circle marks it on the map, and its call,
 * position and status fill the rows near the bottom. ShowHooked moves the cursor first because the
 * circle is centred on the cursor's screen position. When no map shows, just the cursor's
 * coordinates and the text rows are updated.
 */
#include "map/hooked_readout.h"

#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/cursor.h"
#include "map/map_state.h"

namespace tavro {

namespace {

bool ValidSlot(const Station& st, int slot) { return slot >= 0 && slot < static_cast<int>(st.table.StationLine.size()); }

const std::string& Row(const Station& st, int slot) { return st.table.StationLine[static_cast<size_t>(slot)]; }

// " Bcn: " + its status text and " Heard: " + how it was heard, after the call.
void ShowStatusOf(Station& st, int slot, int row) {
  // FindStatus reports through StatusSlot; an index outside StatusLines gives an empty Bcn field.
  FindStatus(st, Left(Row(st, slot), 9));
  int s = st.table.StatusSlot;
  std::string bcn = (s >= 0 && s < static_cast<int>(st.table.StatusLines.size()))
                        ? RTrim(Mid(st.table.StatusLines[static_cast<size_t>(s)], 18))
                        : std::string();
  std::string heard = RTrim(Mid(st.table.StationPath[static_cast<size_t>(slot)], 2));
  WriteAt(st, row, 18, Fit(" Bcn: " + Fit(bcn, 30) + " Heard: " + heard, 63), 15);
}

// The cursor moves to the station; it is drawn only when the map shows.
void CursorTo(Station& st, double lat, double lon) {
  if (MapShown(st)) {
    SetCursor(st, lat, lon);
    return;
  }
  st.map.CursorLat = lat;
  st.map.CursorLon = lon;
}

}  // namespace

void ShowHooked(Station& st, int slot) {
  if (!ValidSlot(st, slot)) return;
  const std::string& row = Row(st, slot);
  LinePosition p = ParseLinePosition(row);
  // A position of 0, 0 counts as none, and the cursor then goes to the map centre.
  bool has = p.lat != 0 || p.lon != 0;
  CursorTo(st, has ? p.lat : st.map.MapCenterLat, has ? p.lon : st.map.MapCenterLon);
  bool hooked = slot == st.core.HookedSlot;
  char sym = CharAt(row, 37);
  int colour = !hooked ? 10 : ((sym == '_' || sym == 'W') ? 9 : 14);
  int r = st.core.TextRows - 3;
  Screen& s = *st.platform.screen;
  if (MapShown(st)) {
    // The old circle is overdrawn in colour 0 while its centre is still known; the next two lines
    // replace it.
    if (st.map.HookMarkDrawn) s.Circle(st.map.HookMarkX, st.map.HookMarkY, 20, 0);
    st.map.HookMarkX = st.map.CursorX;
    st.map.HookMarkY = st.map.CursorY;
    s.Circle(st.map.HookMarkX, st.map.HookMarkY, 20, colour);
    st.map.HookMarkDrawn = 1;
  }
  WriteAt(st, r, 1, hooked ? " Hooked " : " Cursr@ ", colour);
  WriteAt(st, r, 9, Left(row, 9) + Space(36), colour);
  WriteAt(st, st.core.TextRows - 2, 1, Fit(" Pos:" + Left(Mid(row, 10), 74), 80), 15);
  ShowStatusOf(st, slot, r);
  if (MapShown(st)) CentreToCursor(st, false);
  if (hooked)
    ShowStatusRow(st, " HOOKED:  Cancel,  Delete,  Edit,  List-Log, Height,  Move,  Send, Weps", 14);
}

}  // namespace tavro
