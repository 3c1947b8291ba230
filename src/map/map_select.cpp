/*
 * Picks the catalogue map that suits the current view and passes it on to be made resident, and
 * marks the catalogue's maps on the screen. Changes of view (a recalled digit, a station's
 * position) write centre and range into MapState first and then go through SelectMapForView, which
 * either redraws the locked map or fits a new one. The borders display shares one threshold,
 * BorderRange, between its keys, its outlines and its notice.
 */
#include "map/map_select.h"

#include <algorithm>
#include <cmath>

#include "console/prompts.h"
#include "core/station.h"
#include "core/text.h"
#include "map/features_menu.h"
#include "map/map_draw.h"
#include "map/map_file.h"
#include "map/map_labels.h"
#include "map/map_list.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map/zoom.h"

namespace tavro {

namespace {

int BorderColour(double b) {
  // Each doubling of the range moves one colour on: 1 gives 9, 64 gives 15, and 128 would give 16
  // and wraps to 9.
  int k = b > 0 ? 9 + static_cast<int>(std::floor(std::log2(b) + 0.00001)) : 9;
  k = std::max(k, 9);
  if (k > 15) k -= 7;
  return k;
}

void CentreMark(Station& st, const ScreenPoint& p, double b, double r) {
  // Both bounds are strict: at a view range of 64, only maps with a range between 32 and 128 get a
  // mark.
  if (!(b / 2 < r && r < 2 * b)) return;
  Screen& s = *st.platform.screen;
  // The draw string moves relative to the last point, so the point must be set first.
  s.SetLastPoint(ScreenPixel(p.x), ScreenPixel(p.y));
  s.SetDrawColour(b >= r ? 14 : 15);
  s.Draw("l3r6l3u3d6");
}

void BorderOfEntry(Station& st, const MapCatalogEntry& e, const ScreenPoint& p, bool fill) {
  MapState& m = st.map;
  const double b = e.range, r = m.MapRange;
  // Repeated key presses can push the threshold anywhere, so it is brought back between 0.5 and
  // the view's range before use. The notice, written after the marks, then shows the corrected
  // value.
  m.BorderRange = std::min(std::max(m.BorderRange, 0.5), r);
  // The range is in nautical miles, 60 to a degree of latitude, and MapScale is in pixels per
  // degree.
  const double h = b * m.MapScale / 60 * st.core.VerticalScale;
  const double w = b * m.MapScale / 60 * 1.8;
  const int k = BorderColour(b);
  if (b <= m.BorderRange) return;
  const auto px = ScreenPixel;
  Screen& s = *st.platform.screen;
  if (b >= 4096 || !fill) {
    // When the threshold drops from 64 to 32, a map of 128 is past 2 * 32 and its coloured outline
    // is drawn over in colour 0, leaving the maps above 32 and up to 64 in colour.
    const int colour = b > 2 * m.BorderRange ? 0 : k;
    s.Box(px(p.x - w), px(p.y - h), px(p.x + w), px(p.y + h), colour);
  } else {
    s.FillBox(px(p.x - w), px(p.y - h), px(p.x + w), px(p.y + h), k);
  }
  if (b > m.MapRange / 4) DrawMapLabel(st, p.x + w, p.y + h, Trim(e.name), 0, k);
}

void MarksPass(Station& st, bool fill) {
  MapState& m = st.map;
  for (int i = 1; i <= m.MapCatalogCount; ++i) {
    const MapCatalogEntry& e = m.MapCatalog[i];
    const ScreenPoint p{Xval(st, e.longitude), Yval(st, e.latitude)};
    CentreMark(st, p, e.range, m.MapRange);
    if (m.BordersMode) BorderOfEntry(st, e, p, fill);
  }
}

void ShowBordersNotice(Station& st) {
  const MapState& m = st.map;
  const int row = st.core.TextRows - 1;
  WriteAt(st, row, 1,
          " Showing BORDERS of all MAPS in MAPLIST." + m.MapListExtension + " file with ranges of about" +
              Str(std::floor(m.BorderRange)) + "mi.",
          14);
  MapPrompt(st, " Use SPACE BAR to cancel, ']' to see smaller maps and '[' to see larger maps.", 14);
  FrameRows(st, row, row + 1, 0, 639, 14);
}

}  // namespace

int FitMapForView(Station& st) {
  MapState& m = st.map;
  const double c = std::cos(m.MapCenterLat / 57.296);
  m.CenterCos = c;
  int choice = 1, previous = 1;
  for (int i = 1; i <= m.MapCatalogCount; ++i) {
    const MapCatalogEntry& e = m.MapCatalog[i];
    // The entry must hold the view's half height as well as the offset of the centre. With the
    // centre one degree of latitude away and a view of 32, 60 + 32 = 92 fits a map of 128 but not
    // one of 64. Later entries win, so the order of the list matters.
    if (std::fabs(m.MapCenterLon - e.longitude) * 45 * c + m.MapRange < e.range &&
        std::fabs(m.MapCenterLat - e.latitude) * 60 + m.MapRange < e.range) {
      previous = choice;
      choice = i;
    }
  }
  m.MapSelection = choice;
  m.PrevMapSelection = previous;
  return choice;
}

void SelectMapForView(Station& st) {
  MapState& m = st.map;
  if (m.MapLock != -1) {
    // The locked path skips FitMapForView, which otherwise refreshes the cosine.
    m.CenterCos = std::cos(m.MapCenterLat / 57.296);
    ClampRange(st);
    DrawMapScreen(st);
    return;
  }
  if (m.JustWxAlways) m.DisplayFilter = "DoW";
  MakeResident(st, FitMapForView(st));
}

void ShowMapMarks(Station& st) {
  MapState& m = st.map;
  if (m.PerspectiveView) return;
  // The filled boxes go first so that the outlines and names of the second pass lie on top.
  if (m.OverlapFill) MarksPass(st, true);
  MarksPass(st, false);
  if (m.BordersMode) ShowBordersNotice(st);
}

void RecallView(Station& st, int digit) {
  if (digit < 1 || digit > 9 || digit % 2 == 0) return;
  MapState& m = st.map;
  const SavedView& v = m.SavedViews[digit];
  if (v.lat != 0) {
    m.MapCenterLat = v.lat;
    m.MapCenterLon = v.lon;
    m.MapRange = v.range;
  } else {
    // Digits 9, 7, 5, 3 and 1 give 2, 16, 128, 1024 and 8192 miles.
    m.MapRange = std::floor(std::pow(2.0, (9 - digit) * 3 / 2.0 + 1));
    m.MapCenterLat = m.CursorLat;
    m.MapCenterLon = m.CursorLon;
  }
  SelectMapForView(st);
}

void BorderRangeKey(Station& st, char key) {
  MapState& m = st.map;
  if (key == '[') m.BorderRange *= 2;
  else if (key == ']') m.BorderRange /= 2;
  else return;
  if (m.BordersMode) ShowMapMarks(st);
  else SelectMapForView(st);
}

void LeaveBordersMode(Station& st) {
  MapState& m = st.map;
  m.BordersMode = 0;
  m.OverlapFill = 0;
  // Starting again from the view's range lets the first "]" bring in maps just smaller than the
  // view.
  m.BorderRange = m.MapRange;
}

void ToggleMapLock(Station& st) {
  MapState& m = st.map;
  if (m.MapLock == -1) {
    // The lock holds a slot number, and slot 0 is valid, so -1 stands for unlocked.
    m.MapLock = m.CurrentMapSlot;
    DrawLockFrame(st, 15);
  } else {
    m.MapLock = -1;
    DrawLockFrame(st, 0);
  }
}

void RedrawMap(Station& st) {
  st.core.DisplayMode = " MP";
  SelectMapForView(st);
}

void CentreMapOn(Station& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  const LinePosition p = ParseLinePosition(st.table.StationLine[static_cast<size_t>(slot)]);
  st.map.MapCenterLat = p.lat;
  st.map.MapCenterLon = p.lon;
  RedrawMap(st);
}

}  // namespace tavro
