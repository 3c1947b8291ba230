#include "core/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavro {

std::string Mid(std::string_view s, int start, int len) { return std::string(MidView(s, start, len)); }

std::string_view MidView(std::string_view s, int start) { return MidView(s, start, static_cast<int>(s.size()) + 1); }

std::string Mid(std::string_view s, int start) { return std::string(MidView(s, start)); }

std::string Left(std::string_view s, int n) { return Mid(s, 1, n); }

std::string Right(std::string_view s, int n) {
  int size = static_cast<int>(s.size());
  if (n <= 0) return {};
  if (n >= size) return std::string(s);
  return std::string(s.substr(static_cast<size_t>(size - n)));
}

std::string Column(std::string_view s, int start, int len) { return Fit(MidView(s, start, len), len); }

void SetMid(std::string& s, int start, std::string_view t, int len) {
  if (start < 1) return;
  int size = static_cast<int>(s.size());
  int n = static_cast<int>(t.size());
  if (len >= 0) n = std::min(n, len);
  n = std::min(n, size - start + 1);
  if (n <= 0) return;
  // The length never changes: a plain overlapping-safe move of the characters.
  std::char_traits<char>::move(s.data() + (start - 1), t.data(), static_cast<size_t>(n));
}

void SetChar(std::string& s, int col, char c) {
  if (col >= 1 && col <= static_cast<int>(s.size())) s[static_cast<size_t>(col - 1)] = c;
}

namespace {

// string_view::find, tuned for short lines: candidates are found by the
// last character of the text sought (many begin with a blank, the commonest
// character of a line) and the rest is compared in place.
size_t FindText(std::string_view s, std::string_view find, size_t from) {
  const size_t n = find.size();
  const char last = find[n - 1];
  while (from + n <= s.size()) {
    const char* end_char = s.data() + from + n - 1;
    const void* hit = std::memchr(end_char, last, s.size() - (from + n - 1));
    if (!hit) break;
    from = static_cast<size_t>(static_cast<const char*>(hit) - s.data()) - (n - 1);
    size_t k = 0;
    while (k < n - 1 && s[from + k] == find[k]) ++k;
    if (k == n - 1) return from;
    ++from;
  }
  return std::string_view::npos;
}

}  // namespace

int Instr(std::string_view s, std::string_view find, int start) {
  if (start < 1) start = 1;
  int size = static_cast<int>(s.size());
  if (find.empty()) return start <= size + 1 ? start : 0;
  if (start > size) return 0;
  size_t at = FindText(s, find, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '-' || c == '+'; }
bool IsExponentMark(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// The number Val reads, split into parts; exact when the value is
// mantissa * 10^power with both factors exact doubles (then one multiply or
// divide rounds it just as strtod would).
struct DecimalScan {
  bool any_digit = false;
  bool negative = false;
  bool exact = true;
  uint64_t mantissa = 0;
  int fraction_digits = 0;
  int exponent = 0;
  bool exponent_negative = false;
};

constexpr uint64_t kExactMantissa = uint64_t{1} << 53;
constexpr int kExactPower = 22;
constexpr int kExponentCap = 10000;

// Digits stop counting once the mantissa is past exact (it then no longer
// matters), so the product never overflows.
void AddMantissaDigit(DecimalScan& d, char c) {
  if (!d.exact) return;
  d.mantissa = d.mantissa * 10 + static_cast<uint64_t>(c - '0');
  if (d.mantissa > kExactMantissa) d.exact = false;
}

void AddExponentDigit(DecimalScan& d, char c) {
  d.exponent = d.exponent * 10 + (c - '0');
  if (d.exponent > kExponentCap) {
    d.exponent = kExponentCap;
    d.exact = false;
  }
}

// Reads on from i past blanks; false at the end of s.
bool NextNonBlank(std::string_view s, size_t& i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i < s.size();
}

// The exponent after its mark: an optional sign, then digits.
void ScanExponent(std::string_view s, size_t i, DecimalScan& d) {
  if (NextNonBlank(s, i) && IsSign(s[i])) d.exponent_negative = s[i++] == '-';
  for (; NextNonBlank(s, i) && IsDigit(s[i]); ++i) AddExponentDigit(d, s[i]);
}

// Same reading rules as the strtod path below, without collecting text: a
// sign, digits with at most one point, then an exponent after a digit.
DecimalScan ScanDecimal(std::string_view s) {
  DecimalScan d;
  size_t i = 0;
  if (NextNonBlank(s, i) && IsSign(s[i])) d.negative = s[i++] == '-';
  bool seen_point = false;
  for (; NextNonBlank(s, i); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      AddMantissaDigit(d, c);
      if (seen_point) ++d.fraction_digits;
      d.any_digit = true;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      if (IsExponentMark(c) && d.any_digit) ScanExponent(s, i + 1, d);
      break;
    }
  }
  return d;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Collects the number's characters, skipping blanks wherever they stand, and
// lets strtod round them: for numbers too long or too large to read exactly
// (rare, hence kept out of line).
[[gnu::cold, gnu::noinline]] double ValByStrtod(std::string_view s) {
  std::string digits;
  bool seen_digit = false, seen_point = false, seen_exp = false;
  for (char c : s) {
    if (IsBlank(c)) continue;
    if (digits.empty() && IsSign(c)) {
      digits += c;
    } else if (IsDigit(c)) {
      digits += c;
      seen_digit = true;
    } else if (c == '.' && !seen_point && !seen_exp) {
      digits += c;
      seen_point = true;
    } else if (IsExponentMark(c) && seen_digit && !seen_exp) {
      digits += 'e';
      seen_exp = true;
    } else if (IsSign(c) && !digits.empty() && digits.back() == 'e') {
      digits += c;
    } else {
      break;
    }
  }
  if (!seen_digit) return 0;
  while (!digits.empty() && (digits.back() == 'e' || IsSign(digits.back()))) digits.pop_back();
  double v = std::strtod(digits.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

}  // namespace

double Val(std::string_view s) {
  const DecimalScan d = ScanDecimal(s);
  if (!d.any_digit) return 0;
  const int power = (d.exponent_negative ? -d.exponent : d.exponent) - d.fraction_digits;
  if (d.mantissa == 0 && d.exact) return d.negative ? -0.0 : 0.0;
  if (!d.exact || power < -kExactPower || power > kExactPower) return ValByStrtod(s);
  const double m = static_cast<double>(d.mantissa);
  const double v = power < 0 ? m / kPowersOfTen[-power] : m * kPowersOfTen[power];
  return d.negative ? -v : v;
}

int IVal(std::string_view s) { return TruncToInt(Val(s)); }

int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::string NumText(double n) {
  if (!std::isfinite(n)) return "0";
  char buf[40];
  if (n == std::trunc(n) && std::fabs(n) < 1e7) {
    std::snprintf(buf, sizeof buf, "%.0f", n);
  } else {
    std::snprintf(buf, sizeof buf, "%.7G", n);
  }
  std::string t = buf;
  if (t == "-0") t = "0";
  // Drop trailing zeros of a fraction and the zero before the point.
  size_t e = t.find('E');
  std::string mant = t.substr(0, e), exp = e == std::string::npos ? "" : t.substr(e);
  if (mant.find('.') != std::string::npos) {
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
  }
  if (mant.rfind("0.", 0) == 0) mant.erase(0, 1);
  if (mant.rfind("-0.", 0) == 0) mant.erase(1, 1);
  return mant + exp;
}

std::string Str(double n) {
  std::string t = NumText(n);
  return t[0] == '-' ? t : " " + t;
}

std::string_view RTrimView(std::string_view s) {
  // Rows are blank-padded to their width: the blanks are passed eight at a time.
  constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
  size_t end = s.size();
  for (uint64_t word; end >= 8; end -= 8) {
    std::memcpy(&word, s.data() + end - 8, 8);
    if (word != kEightBlanks) break;
  }
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.substr(0, end);
}

std::string RTrim(std::string_view s) { return std::string(RTrimView(s)); }

namespace {

std::string_view TrimBlanks(std::string_view s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

// Asked of every packet heard (the space-station list): no copies.
bool InCommaList(std::string_view list, std::string_view item) {
  const std::string_view wanted = TrimBlanks(item);
  if (wanted.empty()) return false;
  size_t from = 0;
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string_view::npos) comma = list.size();
    if (SameLetters(TrimBlanks(list.substr(from, comma - from)), wanted)) return true;
    from = comma + 1;
  }
  return false;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::string LTrim(std::string_view s) {
  size_t begin = s.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string() : std::string(s.substr(begin));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// Letters of the plain character set only, as the "C" locale the program
// runs in would change them (without a locale look-up per character).
std::string UCase(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

std::string Space(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string Repeat(int n, char c) { return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string(); }

std::string Fit(std::string_view s, int n) {
  if (n <= 0) return {};
  // One allocation of the final size, then the text over the blanks.
  std::string t(static_cast<size_t>(n), ' ');
  s.copy(t.data(), std::min(s.size(), t.size()));
  return t;
}

int Asc(std::string_view s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

std::string Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

std::string Digits(long value, int n) {
  std::string t;
  AppendDigits(t, value, n);
  return t;
}

void AppendDigits(std::string& out, long value, int n) {
  if (n <= 0) return;
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // The digits of the magnitude, right-aligned; any wider field is zeros in front.
  char digits[20];
  int have = 0;
  for (; magnitude > 0 && have < n; magnitude /= 10) digits[sizeof digits - 1 - have++] = static_cast<char>('0' + magnitude % 10);
  for (int pad = n - have; pad > 0; --pad) out += '0';
  out.append(digits + sizeof digits - have, static_cast<size_t>(have));
}

}  // namespace tavro
