#include "core/text.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(Text, SlicesAreForgivingPastTheEnd) {
  EXPECT_EQ(Mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(Mid("ABC", 3, 10), "C");
  EXPECT_EQ(Mid("ABC", 4, 1), "");
  EXPECT_EQ(Mid("ABC", 0, 2), "AB");
  EXPECT_EQ(Mid("ABC", 2), "BC");
  EXPECT_EQ(Left("AB", 5), "AB");
  EXPECT_EQ(Right("ABCD", 2), "CD");
  EXPECT_EQ(Right("AB", 9), "AB");
  EXPECT_EQ(CharAt("AB", 3), ' ');
  EXPECT_EQ(Column("AB", 2, 4), "B   ");
}

TEST(Text, SetMidNeverChangesTheLength) {
  std::string s = "ABCDEF";
  SetMid(s, 5, "XYZ");
  EXPECT_EQ(s, "ABCDXY");
  SetMid(s, 1, "12345", 2);
  EXPECT_EQ(s, "12CDXY");
  SetMid(s, 9, "Q");
  EXPECT_EQ(s, "12CDXY");
  SetChar(s, 6, '!');
  SetChar(s, 7, '?');
  EXPECT_EQ(s, "12CDX!");
}

TEST(Text, InstrIsOneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Instr("HELLO", "L"), 3);
  EXPECT_EQ(Instr("HELLO", "L", 4), 4);
  EXPECT_EQ(Instr("HELLO", "Z"), 0);
  EXPECT_EQ(Instr("HELLO", "O", 9), 0);
  EXPECT_EQ(Instr("", "A"), 0);
}

TEST(Text, ValReadsALeadingNumberAndSkipsBlanks) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12", 12},     {" 1 2.5x", 12.5}, {"-3.25", -3.25}, {"", 0},
               {"abc", 0},     {"  ", 0},         {"07.5N", 7.5},   {"1e2", 100},
               {"5-3", 5},     {".5", 0.5},       {"3E", 3},        {"--1", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(Text, StrPutsABlankBeforeNonNegativeNumbers) {
  EXPECT_EQ(Str(5), " 5");
  EXPECT_EQ(Str(-5), "-5");
  EXPECT_EQ(Str(0), " 0");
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
  EXPECT_EQ(Asc(""), 0);
  EXPECT_EQ(Asc("\xff"), 255);
  EXPECT_EQ(Digits(-42, 3), "042");
  EXPECT_EQ(Digits(12345, 3), "345");
}

}  // namespace
}  // namespace tavro
