// Build-time converter: a gzipped PSF1 console font with a Unicode table
// becomes a C++ table of the 256 code page 437 glyphs.
//
//   psf_to_cpp FONT.psf.gz HEIGHT SYMBOL OUT.cpp [FALLBACK.psf.gz]
//
// Each glyph is HEIGHT bytes, one per row, bit 7 the leftmost pixel. A code
// whose character the font lacks takes, in turn, the hand-drawn 8 x 8 glyph
// below, or the fallback font's glyph stretched to HEIGHT rows; otherwise
// the conversion fails and says which. A few 8 x 8 glyphs that the font
// draws as another character are replaced by hand-drawn ones.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Unicode of each code page 437 character; a second column holds a
// look-alike that some fonts carry instead (0 = none).
struct Cp437Entry {
  uint16_t unicode;
  uint16_t alternate;
};

const Cp437Entry kCp437[256] = {
    {0x0000, 0},      {0x263A, 0},      {0x263B, 0},      {0x2665, 0},      {0x2666, 0},
    {0x2663, 0},      {0x2660, 0},      {0x2022, 0},      {0x25D8, 0},      {0x25CB, 0},
    {0x25D9, 0},      {0x2642, 0},      {0x2640, 0},      {0x266A, 0},      {0x266B, 0},
    {0x263C, 0x00A4}, {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x2195, 0},      {0x203C, 0},
    {0x00B6, 0},      {0x00A7, 0},      {0x25AC, 0},      {0x21A8, 0},      {0x2191, 0},
    {0x2193, 0},      {0x2192, 0},      {0x2190, 0},      {0x221F, 0},      {0x2194, 0},
    {0x25B2, 0},      {0x25BC, 0},      {0x0020, 0},      {0x0021, 0},      {0x0022, 0},
    {0x0023, 0},      {0x0024, 0},      {0x0025, 0},      {0x0026, 0},      {0x0027, 0},
    {0x0028, 0},      {0x0029, 0},      {0x002A, 0},      {0x002B, 0},      {0x002C, 0},
    {0x002D, 0},      {0x002E, 0},      {0x002F, 0},      {0x0030, 0},      {0x0031, 0},
    {0x0032, 0},      {0x0033, 0},      {0x0034, 0},      {0x0035, 0},      {0x0036, 0},
    {0x0037, 0},      {0x0038, 0},      {0x0039, 0},      {0x003A, 0},      {0x003B, 0},
    {0x003C, 0},      {0x003D, 0},      {0x003E, 0},      {0x003F, 0},      {0x0040, 0},
    {0x0041, 0},      {0x0042, 0},      {0x0043, 0},      {0x0044, 0},      {0x0045, 0},
    {0x0046, 0},      {0x0047, 0},      {0x0048, 0},      {0x0049, 0},      {0x004A, 0},
    {0x004B, 0},      {0x004C, 0},      {0x004D, 0},      {0x004E, 0},      {0x004F, 0},
    {0x0050, 0},      {0x0051, 0},      {0x0052, 0},      {0x0053, 0},      {0x0054, 0},
    {0x0055, 0},      {0x0056, 0},      {0x0057, 0},      {0x0058, 0},      {0x0059, 0},
    {0x005A, 0},      {0x005B, 0},      {0x005C, 0},      {0x005D, 0},      {0x005E, 0},
    {0x005F, 0},      {0x0060, 0},      {0x0061, 0},      {0x0062, 0},      {0x0063, 0},
    {0x0064, 0},      {0x0065, 0},      {0x0066, 0},      {0x0067, 0},      {0x0068, 0},
    {0x0069, 0},      {0x006A, 0},      {0x006B, 0},      {0x006C, 0},      {0x006D, 0},
    {0x006E, 0},      {0x006F, 0},      {0x0070, 0},      {0x0071, 0},      {0x0072, 0},
    {0x0073, 0},      {0x0074, 0},      {0x0075, 0},      {0x0076, 0},      {0x0077, 0},
    {0x0078, 0},      {0x0079, 0},      {0x007A, 0},      {0x007B, 0},      {0x007C, 0},
    {0x007D, 0},      {0x007E, 0},      {0x2302, 0},      {0x00C7, 0},      {0x00FC, 0},
    {0x00E9, 0},      {0x00E2, 0},      {0x00E4, 0},      {0x00E0, 0},      {0x00E5, 0},
    {0x00E7, 0},      {0x00EA, 0},      {0x00EB, 0},      {0x00E8, 0},      {0x00EF, 0},
    {0x00EE, 0},      {0x00EC, 0},      {0x00C4, 0},      {0x00C5, 0},      {0x00C9, 0},
    {0x00E6, 0},      {0x00C6, 0},      {0x00F4, 0},      {0x00F6, 0},      {0x00F2, 0},
    {0x00FB, 0},      {0x00F9, 0},      {0x00FF, 0},      {0x00D6, 0},      {0x00DC, 0},
    {0x00A2, 0},      {0x00A3, 0},      {0x00A5, 0},      {0x20A7, 0},      {0x0192, 0},
    {0x00E1, 0},      {0x00ED, 0},      {0x00F3, 0},      {0x00FA, 0},      {0x00F1, 0},
    {0x00D1, 0},      {0x00AA, 0},      {0x00BA, 0},      {0x00BF, 0},      {0x2310, 0},
    {0x00AC, 0},      {0x00BD, 0},      {0x00BC, 0},      {0x00A1, 0},      {0x00AB, 0},
    {0x00BB, 0},      {0x2591, 0},      {0x2592, 0},      {0x2593, 0},      {0x2502, 0},
    {0x2524, 0},      {0x2561, 0},      {0x2562, 0},      {0x2556, 0},      {0x2555, 0},
    {0x2563, 0},      {0x2551, 0},      {0x2557, 0},      {0x255D, 0},      {0x255C, 0},
    {0x255B, 0},      {0x2510, 0},      {0x2514, 0},      {0x2534, 0},      {0x252C, 0},
    {0x251C, 0},      {0x2500, 0},      {0x253C, 0},      {0x255E, 0},      {0x255F, 0},
    {0x255A, 0},      {0x2554, 0},      {0x2569, 0},      {0x2566, 0},      {0x2560, 0},
    {0x2550, 0},      {0x256C, 0},      {0x2567, 0},      {0x2568, 0},      {0x2564, 0},
    {0x2565, 0},      {0x2559, 0},      {0x2558, 0},      {0x2552, 0},      {0x2553, 0},
    {0x256B, 0},      {0x256A, 0},      {0x2518, 0},      {0x250C, 0},      {0x2588, 0},
    {0x2584, 0},      {0x258C, 0},      {0x2590, 0},      {0x2580, 0},      {0x03B1, 0},
    {0x00DF, 0x03B2}, {0x0393, 0},      {0x03C0, 0},      {0x03A3, 0},      {0x03C3, 0},
    {0x00B5, 0x03BC}, {0x03C4, 0},      {0x03A6, 0},      {0x0398, 0},      {0x03A9, 0x2126},
    {0x03B4, 0},      {0x221E, 0},      {0x03C6, 0x03D5}, {0x03B5, 0x2208}, {0x2229, 0},
    {0x2261, 0},      {0x00B1, 0},      {0x2265, 0},      {0x2264, 0},      {0x2320, 0},
    {0x2321, 0},      {0x00F7, 0},      {0x2248, 0},      {0x00B0, 0},      {0x2219, 0x00B7},
    {0x00B7, 0x22C5}, {0x221A, 0},      {0x207F, 0},      {0x00B2, 0},      {0x25A0, 0},
    {0x00A0, 0x0020},
};

// Glyphs drawn here for characters that the 8 x 8 font does not carry.
struct HandGlyph {
  int code;
  uint8_t rows[8];
};

const HandGlyph kHand8[] = {
    {0x9E, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta sign
    {0xA9, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not sign
    {0xEC, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
    {0xEF, {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},  // intersection
    {0xF0, {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00}},  // identical to
};

// Glyphs drawn here in place of the 8 x 8 font's own, where that one is
// plainly another character (its alpha is a copy of its sharp s).
const HandGlyph kOverride8[] = {
    {0xE0, {0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00}},  // alpha
};

struct Font {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<uint32_t, int> by_unicode;
};

bool ReadGzip(const char* path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path, "rb");
  if (!f) return false;
  uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

// PSF1: magic 36 04, mode, bytes per glyph; 256 or 512 glyphs; the Unicode
// table lists, per glyph, 16-bit values up to FFFF (FFFE starts sequences).
bool ParsePsf1(const std::vector<uint8_t>& data, Font& font, std::string& error) {
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    error = "not a PSF1 font";
    return false;
  }
  int mode = data[2];
  font.height = data[3];
  size_t count = (mode & 1) ? 512 : 256;
  size_t offset = 4;
  if (data.size() < offset + count * font.height) {
    error = "truncated glyph data";
    return false;
  }
  for (size_t g = 0; g < count; ++g, offset += font.height)
    font.glyphs.emplace_back(data.begin() + offset, data.begin() + offset + font.height);
  if (!(mode & 2)) {
    error = "font has no Unicode table";
    return false;
  }
  size_t glyph = 0;
  bool in_sequence = false;
  for (; offset + 1 < data.size() && glyph < count; offset += 2) {
    uint16_t v = static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
    if (v == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (v == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      font.by_unicode.emplace(v, static_cast<int>(glyph));
    }
  }
  return true;
}

int FindGlyph(const Font& font, const Cp437Entry& e) {
  for (uint16_t u : {e.unicode, e.alternate}) {
    if (u == 0 && &e != &kCp437[0]) continue;
    auto it = font.by_unicode.find(u);
    if (it != font.by_unicode.end()) return it->second;
  }
  return -1;
}

template <size_t N>
const HandGlyph* FindIn(const HandGlyph (&table)[N], int code) {
  for (const HandGlyph& h : table)
    if (h.code == code) return &h;
  return nullptr;
}

using Table = std::vector<std::vector<uint8_t>>;

// Nearest-row stretch of a glyph to another height.
std::vector<uint8_t> Stretch(const std::vector<uint8_t>& glyph, int height) {
  std::vector<uint8_t> out(height);
  int from = static_cast<int>(glyph.size());
  for (int r = 0; r < height; ++r) out[r] = glyph[r * from / height];
  return out;
}

bool BuildTable(const Font& font, const Table* fallback, Table& table, std::string& error) {
  for (int code = 0; code < 256; ++code) {
    int g = FindGlyph(font, kCp437[code]);
    const HandGlyph* over = font.height == 8 ? FindIn(kOverride8, code) : nullptr;
    if (code == 0) {
      table.emplace_back(font.height, 0);
    } else if (over) {
      table.emplace_back(over->rows, over->rows + 8);
    } else if (g >= 0) {
      table.push_back(font.glyphs[g]);
    } else if (const HandGlyph* h = font.height == 8 ? FindIn(kHand8, code) : nullptr) {
      table.emplace_back(h->rows, h->rows + 8);
    } else if (fallback) {
      table.push_back(Stretch((*fallback)[code], font.height));
    } else {
      char buf[96];
      std::snprintf(buf, sizeof buf, "no glyph for code %02X (U+%04X)", code, kCp437[code].unicode);
      error = buf;
      return false;
    }
  }
  return true;
}

bool WriteTable(const char* path, const char* symbol, int height, const Table& table) {
  std::ofstream out(path);
  out << "// Generated at build time from a console font; do not edit.\n"
      << "#include <cstdint>\n\nnamespace tavro::font {\n\nextern const uint8_t " << symbol << "[256]["
      << height << "];\nconst uint8_t " << symbol << "[256][" << height << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    char buf[8];
    out << "    {";
    for (int r = 0; r < height; ++r) {
      std::snprintf(buf, sizeof buf, "0x%02X", table[code][r]);
      out << buf << (r + 1 < height ? ", " : "");
    }
    std::snprintf(buf, sizeof buf, "%02X", code);
    out << "},  // " << buf << "\n";
  }
  out << "};\n\n}  // namespace tavro::font\n";
  return static_cast<bool>(out);
}

bool LoadFont(const char* path, const Table* fallback, Font& font, Table& table, std::string& error) {
  std::vector<uint8_t> data;
  if (!ReadGzip(path, data)) {
    error = std::string("cannot read font ") + path;
    return false;
  }
  if (!ParsePsf1(data, font, error) || !BuildTable(font, fallback, table, error)) {
    error = std::string(path) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s FONT.psf.gz HEIGHT SYMBOL OUT.cpp [FALLBACK.psf.gz]\n", argv[0]);
    return 2;
  }
  std::string error;
  Font fallback_font, font;
  Table fallback, table;
  if (argc == 6 && !LoadFont(argv[5], nullptr, fallback_font, fallback, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  if (!LoadFont(argv[1], argc == 6 ? &fallback : nullptr, font, table, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  if (font.height != std::atoi(argv[2])) {
    std::fprintf(stderr, "%s: %s has %d-pixel glyphs, expected %s\n", argv[0], argv[1], font.height, argv[2]);
    return 1;
  }
  if (!WriteTable(argv[4], argv[3], font.height, table)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[4]);
    return 1;
  }
  return 0;
}
