/*
 * Lays out the symbols for character codes 32 to 125 in a grid, each cell holding the primary
 * symbol, its alternate 20 pixels to the right, and the character itself as text. The screen must
 * exist before the call.
 */
#include "map/symbol_chart.h"

#include <cmath>
#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/symbol_draw.h"

namespace tavro {

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 125;
constexpr int kColumnStep = 72;
// Nine text columns of 8 pixels equal the 72-pixel step, which keeps the characters lined up with
// the symbols.
constexpr int kTextColumnStep = 9;

int PrimaryColour(char sym) {
  if (sym == 'l') return 14;
  if (sym == '_' || sym == 'W') return 9;
  return 15;
}

}  // namespace

void ShowSymbolChart(Station& st) {
  Screen& s = *st.platform.screen;
  s.Cls();
  const double vfac = st.core.VerticalScale;
  const int row_height = st.core.RowHeight > 0 ? st.core.RowHeight : 8;
  int x = 21, text_col = 8;
  double y = 14 * vfac + 8;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    char sym = static_cast<char>(code);
    std::string primary = std::string("/") + sym;
    // Characters in this list are shown with the overlay "3" in place of the plain alternate
    // table, so the chart shows how an overlay looks on them.
    char overlay = Instr("/#&>0Aacnsuvz^_W)", std::string(1, sym)) > 0 ? '3' : '\\';
    std::string alternate = std::string(1, overlay) + sym;
    int py = static_cast<int>(std::lround(y));
    DrawSymbol(st, primary, 0, 0, 0, x, py, PrimaryColour(sym), "");
    DrawSymbol(st, alternate, 0, 0, 0, x + 20, py, 15, "");
    WriteAt(st, static_cast<int>(std::floor(y / row_height)) + 1, text_col, std::string(1, sym), 14);
    x += kColumnStep;
    text_col += kTextColumnStep;
    // Eight symbols fit in a row: the last starts at x 525, and the next would be at 597.
    if (x > 590) {
      x = 21;
      text_col = 8;
      y += 28 * vfac;
    }
  }
  WriteAt(st, st.core.TextRows - 1, 37, "Table [/] for left one, Table [\\] for right", 15);
}

}  // namespace tavro
