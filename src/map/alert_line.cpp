/*
 * Draws the line one pixel above its text row, or nothing without a screen, while dozing or off
 * the screen.
 */
#include "map/alert_line.h"

#include "core/screen_text.h"
#include "core/station.h"

namespace tavro {

void DrawAlertLine(Station& st, int colour) {
  Screen* s = st.platform.screen;
  if (!s || st.core.Dozing) return;
  const int y = TextRowTop(st, st.core.TextRows - 2) - 1;
  if (y < 0 || y >= s->Height()) return;
  OnVisiblePage visible(st);
  s->Line(0, y, Screen::kWidth - 1, y, colour);
}

}  // namespace tavro
