// Symbol codes and the overlay glyphs drawn over them.
#pragma once

#include <string_view>

namespace tavro {

struct Station;

// Glyph of an overlay character: "1".."9" 1..9, "0" 10, "A".."Z" 11..36,
// "\" 0, anything else -1.
int OverlayGlyphIndex(char c);

// Reads the 37 glyph draw strings of SYSTEM\CHARS.SYS into the map state.
// A missing file raises the platform error (the error trap reports it).
void LoadOverlayGlyphs(Station& st);

// Loads the glyphs on first use when start-up did not; a missing file then
// leaves them empty (start-up already reported it).
void EnsureOverlayGlyphs(Station& st);

// The glyph's draw string, empty when it is not loaded or g is out of range.
std::string_view OverlayGlyph(const Station& st, int g);

}  // namespace tavro
