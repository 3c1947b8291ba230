#include "ui/screen_rows.h"

#include "core/station.h"
#include "core/text.h"
#include "map/map_select.h"
#include "map/map_state.h"

namespace tavro {

int RowTop(const Station& st, int row) { return (row - 1) * st.platform.screen->CellHeight(); }

int RowBottom(const Station& st, int row) { return row * st.platform.screen->CellHeight() - 1; }

void ClearRow(Station& st, int row) {
  Screen& s = *st.platform.screen;
  if (row < 1 || row > s.TextRows()) return;
  s.FillBox(0, RowTop(st, row), Screen::kWidth - 1, RowBottom(st, row), 0);
  WriteAt(st, row, 1, Space(Screen::kColumns), 7);
}

void ShowFramedRow(Station& st, int row, std::string_view text, int colour) {
  ClearRow(st, row);
  WriteAt(st, row, 1, std::string(text), colour);
  st.platform.screen->Box(0, RowTop(st, row), Screen::kWidth - 1, RowBottom(st, row), colour);
}

bool MapShown(const Station& st) {
  const std::string& m = st.core.DisplayMode;
  return Left(m, 3) == " MP" || m == "OTHR";
}

void RedrawMap(Station& st) {
  st.core.DisplayMode = " MP";
  SelectMapForView(st);
}

void CentreMapOn(Station& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  LinePosition p = ParseLinePosition(st.table.StationLine[static_cast<size_t>(slot)]);
  st.map.MapCenterLat = p.lat;
  st.map.MapCenterLon = p.lon;
  RedrawMap(st);
}

}  // namespace tavro
