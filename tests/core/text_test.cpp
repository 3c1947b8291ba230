/*
 * Pins down the fixed-width text helpers: one-based slicing and searching, in-place edits that
 * keep a string's length, number reading and printing, padding, comma lists and line splitting.
 * Tests mostly compare with literal results, while the search, right-trim and number-reading tests
 * also compute what they expect through std::string or strtod over many inputs. The tests share no
 * state, so they can run alone and in any order.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace tavro {
namespace {

TEST(Text, SlicesAreForgivingPastTheEnd) {
  EXPECT_EQ(Mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(Mid("ABC", 3, 10), "C");
  EXPECT_EQ(Mid("ABC", 4, 1), "");
  // Start 0 counts as position 1 and does not use up any of the length, so two characters come
  // back.
  EXPECT_EQ(Mid("ABC", 0, 2), "AB");
  EXPECT_EQ(Mid("ABC", 2), "BC");
  EXPECT_EQ(Left("AB", 5), "AB");
  EXPECT_EQ(Right("ABCD", 2), "CD");
  EXPECT_EQ(Right("AB", 9), "AB");
  EXPECT_EQ(CharAt("AB", 3), ' ');
  // Unlike Mid, Column fills up to the width asked for: the one character found and three blanks
  // make four.
  EXPECT_EQ(Column("AB", 2, 4), "B   ");
}

TEST(Text, SetMidNeverChangesTheLength) {
  std::string s = "ABCDEF";
  // Only positions 5 and 6 exist from there on, so the Z has no place and is lost instead of
  // growing the string.
  SetMid(s, 5, "XYZ");
  EXPECT_EQ(s, "ABCDXY");
  // The last argument caps how much is taken: two of the five characters.
  SetMid(s, 1, "12345", 2);
  EXPECT_EQ(s, "12CDXY");
  SetMid(s, 9, "Q");
  EXPECT_EQ(s, "12CDXY");
  SetChar(s, 6, '!');
  SetChar(s, 7, '?');
  EXPECT_EQ(s, "12CDX!");
  // A piece of the text itself, overlapping where it goes.
  SetMid(s, 2, std::string_view(s).substr(0, 4));
  // A plain front-to-back copy would read characters it had just overwritten and give 11111! here.
  EXPECT_EQ(s, "112CD!");
  // Now the piece moves left, so a copy that runs back to front would be the wrong one and give
  // D!D!D!.
  SetMid(s, 1, std::string_view(s).substr(2));
  EXPECT_EQ(s, "2CD!D!");
}

TEST(Text, InstrIsOneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Instr("HELLO", "L"), 3);
  // The start position itself is searched, so an L standing at 4 is found from 4.
  EXPECT_EQ(Instr("HELLO", "L", 4), 4);
  EXPECT_EQ(Instr("HELLO", "Z"), 0);
  EXPECT_EQ(Instr("HELLO", "O", 9), 0);
  EXPECT_EQ(Instr("", "A"), 0);
}

TEST(Text, InstrFindsWhatStringFindFinds) {
  const std::string texts[] = {"aaab", "ab ab  ab", " B>B> B", "xyz", "", "aab"};
  // The finds include ones longer than a text, ones that match only up to its end, and aab in
  // aaab, where the match begins after a failed try one character earlier.
  const std::string finds[] = {"aab", "ab", " B", ">B", "  ", "b", "aaaab", "xyz!"};
  for (const std::string& s : texts) {
    for (const std::string& f : finds) {
      for (int start = 1; start <= 6; ++start) {
        const size_t at = s.find(f, static_cast<size_t>(start - 1));
        // string's find counts from 0 and Instr from 1, hence the shift both ways: ab in "ab ab
        // ab" from start 2 is looked for from index 1, found at index 3 and expected as 4.
        const int expected = start > static_cast<int>(s.size()) || at == std::string::npos ? 0 : static_cast<int>(at) + 1;
        EXPECT_EQ(Instr(s, f, start), expected) << s << " / " << f << " @" << start;
      }
    }
  }
}

// Blanks are passed a word at a time: every length of text and of padding
// around the word's size trims as string's own search does.
TEST(Text, RTrimViewCutsWhatFindLastNotOfFinds) {
  for (int text = 0; text <= 17; ++text) {
    for (int blanks = 0; blanks <= 17; ++blanks) {
      // Every third length gets a blank inside the text, which must survive because only the
      // trailing run is cut.
      const std::string s = std::string(static_cast<size_t>(text), 'x') + (text % 3 == 1 ? " y" : "") +
                            std::string(static_cast<size_t>(blanks), ' ');
      const size_t last = s.find_last_not_of(' ');
      // With nothing but blanks, or nothing at all, there is no last character and the result must
      // be empty.
      EXPECT_EQ(RTrimView(s), last == std::string::npos ? "" : s.substr(0, last + 1)) << text << "+" << blanks;
    }
  }
}

TEST(Text, TruncToIntSaturates) {
  // Converting a double outside int's range is undefined in C++, so the limits and NaN need
  // results of their own.
  EXPECT_EQ(TruncToInt(1e12), INT_MAX);
  EXPECT_EQ(TruncToInt(-1e300), INT_MIN);
  EXPECT_EQ(TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncToInt(-7.9), -7);
  EXPECT_EQ(IVal("1e12"), INT_MAX);
}

TEST(Text, ValReadsALeadingNumberAndSkipsBlanks) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12", 12},     {" 1 2.5x", 12.5}, {"-3.25", -3.25}, {"", 0},
               {"abc", 0},     {"  ", 0},         {"07.5N", 7.5},   {"1e2", 100},
               {"5-3", 5},     {".5", 0.5},       {"3E", 3},        {"--1", 0}};
  // Blanks are skipped even between digits, so " 1 2.5x" reads as 12.5 and ends at the x, while
  // "5-3" ends at the second sign.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

// Val reads plain numbers itself; these must come out bit for bit as strtod
// rounds the same characters (blanks dropped, trailing exponent mark cut).
TEST(Text, ValRoundsLikeStrtodOnTrickyNumbers) {
  // Results too large for a double come out as 0, not infinity. The letter d marks an exponent as
  // e does, and a second mark ends the number, so 2E3e4 is 2000.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"1 2 . 5", 12.5},
               {"- 0", -0.0},
               {"+.5", 0.5},
               {"-.25e1", -2.5},
               {"1e - 2", 0.01},
               {"1e+", 1},
               {"1e--5", 1},
               {"1.e5", 1e5},
               {".e5", 0},
               {"1d3", 1000},
               {"2E3e4", 2000},
               {"1.2.3", 1.2},
               {"4e1.5", 40},
               {"0.1", 0.1},
               {"0.3", 0.3},
               {"4630.48", 4630.48},
               {"07438.64", 7438.64},
               {"9007199254740993", 9007199254740993.0},
               {"12345678901234567890123", 12345678901234567890123.0},
               {"0.000000000000000000000000123", 0.000000000000000000000000123},
               {"1e308", 1e308},
               {"1e309", 0},
               {"1e-400", 0},
               {"0e99999999999999", 0},
               {"1e99999999999999", 0},
               {"1e-99999999999999", 0},
               {"\xb0" "12", 0},
               {"12\xb0" "5", 12}};
  for (const auto& c : cases) {
    const double v = Val(c.text);
    // Compared exactly, since EXPECT_DOUBLE_EQ would let a last-bit rounding difference pass.
    EXPECT_EQ(v, c.value) << c.text;
    // -0.0 equals 0.0, so the sign of a zero has to be compared separately.
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
  }
}

// The same characters collected as text and given to strtod.
double ValThroughStrtod(std::string_view s) {
  std::string t;
  bool digit = false, point = false, exp = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    const bool sign = c == '-' || c == '+';
    if (t.empty() && sign) {
      t += c;
    } else if (c >= '0' && c <= '9') {
      t += c;
      digit = true;
    } else if (c == '.' && !point && !exp) {
      t += c;
      point = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digit && !exp) {
      // Every accepted mark is written as e, because strtod does not take d as an exponent mark.
      t += 'e';
      exp = true;
    } else if (sign && !t.empty() && t.back() == 'e') {
      // A sign counts only directly after the mark: in 1e--5 the first minus is kept, the second
      // ends the loop, and the trailing e- is cut to leave 1.
      t += c;
    } else {
      break;
    }
  }
  if (!digit) return 0;
  while (!t.empty() && (t.back() == 'e' || t.back() == '-' || t.back() == '+')) t.pop_back();
  const double v = std::strtod(t.c_str(), nullptr);
  // strtod gives infinity on overflow, which Val reports as 0.
  return std::isfinite(v) ? v : 0;
}

TEST(Text, ValMatchesStrtodOnGeneratedText) {
  const std::string alphabet = "0123456789000999.. -+eEdx\xe9";
  uint32_t seed = 12345;
  // The fixed seed makes a failure repeatable. Callers take the upper 16 bits, since the low bits
  // of such a generator repeat after short periods.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int length = static_cast<int>(next() >> 16) % 28;
    for (int i = 0; i < length; ++i) text += alphabet[(next() >> 16) % alphabet.size()];
    const double expected = ValThroughStrtod(text);
    const double v = Val(text);
    // Stops at the first mismatch, so one fault does not print thousands of lines.
    ASSERT_EQ(v, expected) << text;
    ASSERT_EQ(std::signbit(v), std::signbit(expected)) << text;
  }
}

TEST(Text, StrPutsABlankBeforeNonNegativeNumbers) {
  EXPECT_EQ(Str(5), " 5");
  EXPECT_EQ(Str(-5), "-5");
  EXPECT_EQ(Str(0), " 0");
  // The zero before the point is left out, and the blank stands where a minus would.
  EXPECT_EQ(Str(0.5), " .5");
  EXPECT_EQ(Str(-1.25), "-1.25");
  EXPECT_EQ(Str(1234567), " 1234567");
  EXPECT_EQ(NumText(12.5), "12.5");
}

TEST(Text, TrimCaseAndPadding) {
  EXPECT_EQ(RTrim("ab  "), "ab");
  EXPECT_EQ(LTrim("  ab"), "ab");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(UCase("n0Call"), "N0CALL");
  EXPECT_EQ(Fit("ABC", 5), "ABC  ");
  EXPECT_EQ(Fit("ABCDEF", 3), "ABC");
  // Into a buffer: exactly n characters, nothing past them touched.
  for (const char* text : {"", "ABC", "ABCDEF"}) {
    // The sixth character is a guard: it must still be # after five have been written.
    char buf[6] = {'#', '#', '#', '#', '#', '#'};
    FitInto(buf, text, 5);
    EXPECT_EQ(std::string(buf, 5), Fit(text, 5)) << text;
    EXPECT_EQ(buf[5], '#') << text;
  }
  EXPECT_EQ(Asc(""), 0);
  // Where char is signed this byte is negative, so it has to be read as unsigned to give 255.
  EXPECT_EQ(Asc("\xff"), 255);
  EXPECT_EQ(Digits(-42, 3), "042");
  // A number too wide for the field keeps its low digits, and the sign is dropped.
  EXPECT_EQ(Digits(12345, 3), "345");
  EXPECT_EQ(Digits(7, 4), "0007");
  EXPECT_EQ(Digits(0, 2), "00");
  EXPECT_EQ(Digits(-1000, 3), "000");
  EXPECT_EQ(Digits(123, 0), "");
  // The smallest long has no positive counterpart, so simply negating it would overflow. The
  // digits expected are the last four of a 64-bit long.
  EXPECT_EQ(Digits(std::numeric_limits<long>::min(), 4), "5808");
}

// Appending keeps what the text holds and writes the field after it, even
// when the field is wider than any long has digits.
TEST(Text, AppendDigitsWritesTheFieldAfterTheText) {
  std::string out = "T#MIC";
  AppendDigits(out, 7, 3);
  AppendDigits(out, -12345, 2);
  AppendDigits(out, 9, 0);
  // The three calls add 007, 45 and, for width 0, nothing.
  EXPECT_EQ(out, "T#MIC00745");
  std::string wide = "x";
  AppendDigits(wide, std::numeric_limits<long>::max(), 22);
  // The number has 19 digits, so a field of 22 begins with three zeros.
  EXPECT_EQ(wide, "x0009223372036854775807");
}

TEST(InCommaList, EntriesTrimmedAndCaseFree) {
  EXPECT_TRUE(InCommaList("RS0ISS,ARISS,PCSAT", "ariss"));
  EXPECT_TRUE(InCommaList(" K1ABC , W2XYZ ", "W2XYZ    "));
  // Whole entries are compared, so the beginning of one is no match.
  EXPECT_FALSE(InCommaList("RS0ISS,ARISS", "ARIS"));
  // The empty entry between two commas does not match an empty search text.
  EXPECT_FALSE(InCommaList("RS0ISS,,ARISS", ""));
  EXPECT_FALSE(InCommaList("", "K1ABC"));
}

TEST(SplitLines, LineEndsOfEitherKindAndNoEmptyLastLine) {
  // CR LF is one line end, whereas the two LFs in the next case keep an empty line between them.
  EXPECT_EQ(SplitLines("a\r\nb\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitLines("x\r"), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(SplitLines("").empty());
}

}  // namespace
}  // namespace tavro
