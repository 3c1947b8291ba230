#include "core/text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

namespace tavro {

std::string Mid(std::string_view s, int start, int len) {
  if (start < 1) start = 1;
  if (len <= 0 || start > static_cast<int>(s.size())) return {};
  return std::string(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len)));
}

std::string Mid(std::string_view s, int start) {
  return Mid(s, start, static_cast<int>(s.size()) + 1);
}

std::string Left(std::string_view s, int n) { return Mid(s, 1, n); }

std::string Right(std::string_view s, int n) {
  int size = static_cast<int>(s.size());
  if (n <= 0) return {};
  if (n >= size) return std::string(s);
  return std::string(s.substr(static_cast<size_t>(size - n)));
}

char CharAt(std::string_view s, int col) {
  if (col < 1 || col > static_cast<int>(s.size())) return ' ';
  return s[static_cast<size_t>(col - 1)];
}

std::string Column(std::string_view s, int start, int len) { return Fit(Mid(s, start, len), len); }

void SetMid(std::string& s, int start, std::string_view t, int len) {
  if (start < 1) return;
  int size = static_cast<int>(s.size());
  int n = static_cast<int>(t.size());
  if (len >= 0) n = std::min(n, len);
  n = std::min(n, size - start + 1);
  if (n <= 0) return;
  s.replace(static_cast<size_t>(start - 1), static_cast<size_t>(n), t.substr(0, static_cast<size_t>(n)));
}

void SetChar(std::string& s, int col, char c) {
  if (col >= 1 && col <= static_cast<int>(s.size())) s[static_cast<size_t>(col - 1)] = c;
}

int Instr(std::string_view s, std::string_view find, int start) {
  if (start < 1) start = 1;
  int size = static_cast<int>(s.size());
  if (find.empty()) return start <= size + 1 ? start : 0;
  if (start > size) return 0;
  size_t at = s.find(find, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

double Val(std::string_view s) {
  // Collect the number's characters, skipping blanks wherever they stand.
  std::string digits;
  bool seen_digit = false, seen_point = false, seen_exp = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    if (digits.empty() && (c == '-' || c == '+')) {
      digits += c;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      seen_digit = true;
    } else if (c == '.' && !seen_point && !seen_exp) {
      digits += c;
      seen_point = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && seen_digit && !seen_exp) {
      digits += 'e';
      seen_exp = true;
    } else if ((c == '-' || c == '+') && !digits.empty() && digits.back() == 'e') {
      digits += c;
    } else {
      break;
    }
  }
  if (!seen_digit) return 0;
  while (!digits.empty() && (digits.back() == 'e' || digits.back() == '-' || digits.back() == '+')) digits.pop_back();
  double v = std::strtod(digits.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

int IVal(std::string_view s) {
  double v = std::trunc(Val(s));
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

std::string RTrim(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string LTrim(std::string_view s) {
  size_t begin = s.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string() : std::string(s.substr(begin));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
  std::string t(s);
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

std::string LCase(std::string_view s) {
  std::string t(s);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

std::string Space(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string Repeat(int n, char c) { return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string(); }

std::string Fit(std::string_view s, int n) {
  if (n <= 0) return {};
  std::string t(s.substr(0, std::min(s.size(), static_cast<size_t>(n))));
  t.resize(static_cast<size_t>(n), ' ');
  return t;
}

int Asc(std::string_view s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

std::string Chr(int code) { return std::string(1, static_cast<char>(code & 0xFF)); }

std::string Digits(long value, int n) {
  if (n <= 0) return {};
  std::string t = std::to_string(value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
  if (static_cast<int>(t.size()) < n) t.insert(0, static_cast<size_t>(n) - t.size(), '0');
  return Right(t, n);
}

}  // namespace tavro
