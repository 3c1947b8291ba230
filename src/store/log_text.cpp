#include "store/log_text.h"

namespace tavro {

namespace {

void Escape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Length of the valid UTF-8 sequence at text[i] (2 to 4), 0 when there is
// none; overlong forms, surrogates and code points past U+10FFFF are not
// valid.
size_t Utf8Length(std::string_view text, size_t i, unsigned& code) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  size_t n = 0;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4, code = lead & 0x07;
  else return 0;
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (at(i + k) & 0x3F);
  }
  const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    unsigned code = 0;
    const size_t n = c >= 0x80 ? Utf8Length(text, i, code) : 0;
    if (n > 0 && code >= 0xA0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // A C1 control in UTF-8 form shows each of its bytes.
    const size_t shown = n > 0 ? n : 1;
    for (size_t k = 0; k < shown; ++k) Escape(out, static_cast<unsigned char>(text[i + k]));
    i += shown;
  }
  return out;
}

}  // namespace tavro
