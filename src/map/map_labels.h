// Map labels: which show at the current range, and how one is placed.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The labels of the current slot that the range and threshold admit.
void DrawLabels(Station& st);
// One label ending one column left of (x, y); a leading "$" or "#" carries
// a symbol drawn at the point.
void DrawMapLabel(Station& st, double x, double y, const std::string& text, int row_offset, int colour);
// The colour of a label symbol's colour character.
int LabelSymbolColour(char c);

}  // namespace tavro
