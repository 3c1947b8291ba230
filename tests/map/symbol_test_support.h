// Helpers for tests that look at drawn symbols pixel by pixel.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "map_fixture.h"
#include "support/demo_station.h"
#include "support/test_paths.h"

namespace tavro::test {

// Puts the shipped glyph file into the fake working directory.
inline void InstallGlyphs(TestStation& t) { InstallGlyphs(t.fake.files); }

struct Extent {
  int count = 0;
  int left = 9999, right = -9999, top = 9999, bottom = -9999;
  int width() const { return count ? right - left + 1 : 0; }
  int height() const { return count ? bottom - top + 1 : 0; }
};

// Pixels of one colour (or of any non-black colour when colour < 0).
inline Extent PixelsOf(const Screen& s, int colour) {
  Extent e;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < Screen::kWidth; ++x) {
      int p = s.Point(x, y);
      if (colour < 0 ? p == 0 : p != colour) continue;
      ++e.count;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  return e;
}

}  // namespace tavro::test
