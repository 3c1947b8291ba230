/*
 * Draws the labels of the current map slot as text on the character grid, some with a symbol at
 * their point. DrawLabels projects them and decides by range which ones show; DrawMapLabel splits
 * off the symbol and places the text.
 */
#include "map/map_labels.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map/symbol_draw.h"

namespace tavro {

int LabelSymbolColour(char c) {
  if (c >= 'A' && c <= 'F') return 10 + (c - 'A');
  const int v = IVal(std::string(1, c));
  return v == 0 ? 7 : v;
}

namespace {

// Splits a symbol label into the symbol and its visible text; false for a
// plain label.
bool SplitSymbol(const std::string& text, std::string& code, int& colour, std::string& visible) {
  // $-CHOME gives the code /-, colour 12 and the text HOME; the # form spends two characters on
  // the code.
  if (CharAt(text, 1) == '$') {
    code = std::string("/") + CharAt(text, 2);
    colour = LabelSymbolColour(CharAt(text, 3));
    visible = Mid(text, 4);
    return true;
  }
  if (CharAt(text, 1) == '#') {
    code = std::string(1, CharAt(text, 2)) + CharAt(text, 3);
    colour = LabelSymbolColour(CharAt(text, 4));
    visible = Mid(text, 5);
    return true;
  }
  return false;
}

}  // namespace

void DrawMapLabel(Station& st, double x, double y, const std::string& text, int row_offset, int colour) {
  std::string visible = text;
  std::string code;
  int symbol_colour = 7;
  if (SplitSymbol(text, code, symbol_colour, visible))
    DrawSymbol(st, code, 0, 0, 0, ScreenPixel(x), ScreenPixel(y), symbol_colour, "");
  const int len = static_cast<int>(visible.size());
  const double h = st.core.RowHeight;
  if (!std::isfinite(x) || !std::isfinite(y) || x > 30000) return;
  // The text ends just left of x and may not start before column 1: four characters need an x of
  // 40, as 40 / 8 - 4 = 1.
  if (y < h - 8 * row_offset || y > (st.core.TextRows - 3) * h || x < 8 * (1 + len)) return;
  const int row = static_cast<int>(std::lround(row_offset + y / h));
  const int col = static_cast<int>(std::lround(x / 8 - len));
  WriteAt(st, row, col, visible, st.core.ScreenMode == 2 ? st.platform.screen->Colour() : colour);
}

void DrawLabels(Station& st) {
  const MapState& m = st.map;
  const MapSlot& slot = m.Slots[std::clamp(m.CurrentMapSlot, 0, 2)];
  // MapRange is on both sides of the later test, so BorderRange decides: at range 32 and border 64
  // a threshold of 100 becomes 50 and shows, one of 50 becomes 25 and does not.
  const double ratio = m.BorderRange > 0 ? m.MapRange / m.BorderRange : 1;
  for (int i = 1; i <= slot.LabelCount; ++i) {
    const MapLabel& l = slot.Labels[i];
    const ScreenPoint p = ProjectPoint(st, l.lat, l.lon);
    if (m.PerspectiveView && p.y < 238 * st.core.VerticalScale) continue;
    double t = l.threshold * ratio;
    std::string text = Trim(l.text);
    int colour = m.LabelColour;
    // Such a label is drawn in colour 6 even when LabelColour is 0, at half its threshold and
    // without the three-character prefix.
    if (CharAt(text, 3) == '_') {
      colour = 6;
      t /= 2;
      text = Mid(text, 4);
    }
    if (m.MapRange <= t && colour != 0) DrawMapLabel(st, p.x, p.y, text, 0, colour);
  }
}

}  // namespace tavro
