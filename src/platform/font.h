// Code page 437 glyphs of the text cells: one byte per pixel row, bit 7
// the leftmost pixel.
#pragma once

#include <cstdint>

namespace tavro::font {

extern const uint8_t kGlyphs8x8[256][8];
extern const uint8_t kGlyphs8x14[256][14];

// The rows of a character for cells of height 8 or 14.
inline const uint8_t* Glyph(int cell_height, unsigned char ch) {
  return cell_height == 14 ? kGlyphs8x14[ch] : kGlyphs8x8[ch];
}

}  // namespace tavro::font
