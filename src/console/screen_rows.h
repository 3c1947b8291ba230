// Whole text rows: cleared and framed. Text at a cell goes through the
// core's WriteAt.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// Blanks a whole text row (cells and pixels).
void ClearRow(Station& st, int row);
// Clears the row, prints text from column 1 and frames the row in colour.
void ShowFramedRow(Station& st, int row, std::string_view text, int colour);

// The bottom rows: the notice row above the configuration line, the status
// row at the very bottom.
void ShowLineNotice(Station& st, const std::string& text, int colour);
void ShowStatusRow(Station& st, const std::string& text, int colour);
// The 20-character status box at the top right; suppressed while a
// full-screen page is shown.
void ShowStatusBox(Station& st, const std::string& text, int colour);

}  // namespace tavro
