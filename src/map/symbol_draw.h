// Station symbols drawn from their two-character code as small vector
// pictures at a screen point.
#pragma once

#include <string_view>

namespace tavro {

struct Station;

// Draws the symbol `code` (table character + symbol character) with its
// reference point at (x, y) in colour (0..15). course (degrees) turns the
// vehicle outlines. (x2, y2) and kind serve the area object ("\l": kind is
// its type digit, then the half-width band in pixels) and the sign post
// (kind "obj" draws its frame at any range); other callers pass zeros and
// an empty text.
void DrawSymbol(Station& st, std::string_view code, double course, int x2, int y2, int x, int y,
                int colour, std::string_view kind);

}  // namespace tavro
