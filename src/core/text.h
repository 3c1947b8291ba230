// Fixed-width text helpers with 1-based columns and forgiving bounds.
//
// Every table row is fixed-width text read and written by column. These
// helpers never fail on a short or empty text: reading past the end gives an
// empty text, writing past the end is dropped, and numbers are read leniently.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro {

// Characters start..start+len-1 (1-based); clipped to the text.
std::string Mid(std::string_view s, int start, int len);
// Mid as a view into s (valid only while s is): for reading, e.g. Val(MidView(row, 19, 2)).
inline std::string_view MidView(std::string_view s, int start, int len) {
  if (start < 1) start = 1;
  if (len <= 0 || start > static_cast<int>(s.size())) return {};
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len));
}
std::string_view MidView(std::string_view s, int start);
// Characters from start (1-based) to the end.
std::string Mid(std::string_view s, int start);
std::string Left(std::string_view s, int n);
std::string Right(std::string_view s, int n);
// Character at column col (1-based), or a blank when past the end.
// Inline: the decoders read most fields a character at a time.
inline char CharAt(std::string_view s, int col) {
  // One unsigned compare: a column before the text wraps round past its end.
  const size_t at = static_cast<size_t>(col) - 1;
  return at < s.size() ? s[at] : ' ';
}
// Column text of width len, padded with blanks when the text is short.
std::string Column(std::string_view s, int start, int len);

// Overwrites characters of s from start with t, never changing the length of
// s (at most len characters of t when len >= 0).
void SetMid(std::string& s, int start, std::string_view t, int len = -1);
// Sets column col of s to c when it lies inside s.
void SetChar(std::string& s, int col, char c);

// Position (1-based) of find in s at or after start; 0 when absent.
// An empty find gives start when start is within s + 1, else 0.
int Instr(std::string_view s, std::string_view find, int start = 1);

// Reads a decimal number from the start of s, skipping blanks anywhere and
// stopping at the first character that cannot continue it; 0 when none.
double Val(std::string_view s);
// Integer part of Val, saturated to the int range.
int IVal(std::string_view s);
// Integer part of a number, saturated to the int range; 0 for NaN.
int TruncToInt(double v);
// A number as text: a leading blank when not negative, up to seven
// significant digits, no leading zero before the point (" .5", "-1.25").
std::string Str(double n);
// The number without the leading blank (Str with the sign blank removed).
std::string NumText(double n);

std::string RTrim(std::string_view s);
// Whether the comma-separated list holds the item (blanks around entries
// and case ignored; an empty item is in no list).
bool InCommaList(std::string_view list, std::string_view item);
// The lines of a text file, each without its line end (LF or CR LF).
std::vector<std::string> SplitLines(std::string_view text);
// RTrim as a view into s (valid only while s is).
std::string_view RTrimView(std::string_view s);
std::string LTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string UCase(std::string_view s);
std::string Space(int n);
std::string Repeat(int n, char c);
// Pads with blanks or cuts to exactly n characters.
std::string Fit(std::string_view s, int n);
// Fit's n characters written at to, for a field in a buffer of its own.
inline void FitInto(char* to, std::string_view s, size_t n) {
  const size_t k = s.size() < n ? s.size() : n;
  s.copy(to, k);
  for (size_t i = k; i < n; ++i) to[i] = ' ';
}
// Code of the first character (0..255), 0 for an empty text.
int Asc(std::string_view s);
std::string Chr(int code);
// The last n digits of the zero-padded integer value of n.
std::string Digits(long value, int n);
// Digits(value, n) appended to out, without a text of its own.
void AppendDigits(std::string& out, long value, int n);

}  // namespace tavro
