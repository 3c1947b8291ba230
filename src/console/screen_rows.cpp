/*
 * Draws full-width rows in two layers: characters through WriteAt, pixels through the screen's box
 * calls. The notice and status rows are counted back from TextRows, so they stay at the bottom
 * when the row count changes.
 */
#include "console/screen_rows.h"

#include "console/queued_rows.h"

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

void ClearRow(Station& st, int row) {
  Screen* screen = st.platform.screen;
  if (!screen || row < 1 || row > screen->TextRows()) return;
  // Must come before the drawing: a paint still queued for this row would otherwise cover the new
  // content at the next frame.
  DropQueuedRow(st, row);
  Screen& s = *screen;
  s.FillBox(0, TextRowTop(st, row), Screen::kWidth - 1, TextRowBottom(st, row), 0);
  WriteAt(st, row, 1, Space(Screen::kColumns), 7);
}

void ShowFramedRow(Station& st, int row, std::string_view text, int colour) {
  if (!st.platform.screen) return;
  ClearRow(st, row);
  WriteAt(st, row, 1, std::string(text), colour);
  st.platform.screen->Box(0, TextRowTop(st, row), Screen::kWidth - 1, TextRowBottom(st, row), colour);
}

void ShowLineNotice(Station& st, const std::string& text, int colour) {
  ShowFramedRow(st, st.core.TextRows - 1, text, colour);
}

void ShowStatusRow(Station& st, const std::string& text, int colour) {
  ShowFramedRow(st, st.core.TextRows, text, colour);
}

void ShowStatusBox(Station& st, const std::string& text, int colour) {
  if (!MapShown(st)) return;
  WriteAt(st, 1, 61, Fit(text, 20), colour);
}

}  // namespace tavro
