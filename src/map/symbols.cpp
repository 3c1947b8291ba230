/*
 * Turns overlay characters into indexes 0 to 36 and keeps the draw strings for them in the map
 * state. The strings come from a text file whose line order is the index order. OverlayGlyph
 * returns a view into that state, so loading again makes earlier views invalid.
 */
#include "map/symbols.h"

#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "platform/error.h"

namespace tavro {

namespace {
constexpr int kGlyphCount = 37;
constexpr const char* kGlyphFile = "SYSTEM\\CHARS.SYS";
}  // namespace

int OverlayGlyphIndex(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c == '0') return 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 11;
  if (c == '\\') return 0;
  return -1;
}

void LoadOverlayGlyphs(Station& st) {
  // Set before the read, so after a failure EnsureOverlayGlyphs does not try the file again.
  st.map.OverlayGlyphsLoaded = -1;
  std::string data = st.platform.files->Read(kGlyphFile);
  std::vector<std::string> glyphs;
  glyphs.reserve(kGlyphCount);
  size_t pos = 0;
  while (static_cast<int>(glyphs.size()) < kGlyphCount && pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string_view line = std::string_view(data).substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    glyphs.push_back(RTrim(line));
    pos = end + 1;
  }
  // A short file is filled up with empty strings, so indexes up to 36 stay valid.
  glyphs.resize(kGlyphCount);
  st.map.OverlayGlyphs = std::move(glyphs);
}

void EnsureOverlayGlyphs(Station& st) {
  if (st.map.OverlayGlyphsLoaded || !st.platform.files) return;
  try {
    LoadOverlayGlyphs(st);
  } catch (const PlatformError&) {
    st.map.OverlayGlyphs.clear();
  }
}

std::string_view OverlayGlyph(const Station& st, int g) {
  if (g < 0 || g >= static_cast<int>(st.map.OverlayGlyphs.size())) return {};
  return st.map.OverlayGlyphs[g];
}

}  // namespace tavro
