// The configuration and control lines, the notice rows and the fixed
// fields at the top of the screen, and the frame drawn around every map.
#pragma once

#include <string>

namespace tavro {

struct Station;

std::string ConfigLineText(Station& st);
std::string ControlLineText(Station& st);
// Redraws the configuration line, then the control line.
void ShowStatusLines(Station& st);
void ShowControlLine(Station& st);

// A notice on the top line: the notice field (suppressed while dozing).
void ShowNotice(Station& st, const std::string& text, int colour);
void ClearNotice(Station& st);
// A one-line notice on the row above the bottom row.
void ShowLineNotice(Station& st, const std::string& text, int colour);
// A message on the bottom (status) row.
void ShowStatusRow(Station& st, const std::string& text, int colour);

// Fixed fields; each is suppressed while a full-screen page is shown.
void ShowStatusBox(Station& st, const std::string& text, int colour);
void ShowNoticeField(Station& st, const std::string& text, int colour);
void ShowModeField(Station& st, const std::string& text, int colour);
void ShowSmallField(Station& st, const std::string& text, int colour);

// The range box, the zone time at the cursor and the altitude scale.
void ShowMapFrame(Station& st);
std::string RangeText(const Station& st);
std::string ZoneTimeText(const Station& st);

}  // namespace tavro
