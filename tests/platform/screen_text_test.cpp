/*
 * Drives the text output of Screen and checks it in two ways: characters and colours kept per cell
 * are read back with calls such as TextAt, and pixels with Point, through CellBits. Each test
 * starts from a fresh Screen, places the cursor with Locate and prints. Scrolling and page copies
 * are checked in both views, since text and pixels must move together or the remembered characters
 * would no longer match the picture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace tavro {
namespace {

// The rows of the cell at (row, col) as bit patterns, with every lit pixel
// checked to be of the given colour.
std::vector<uint8_t> CellBits(const Screen& s, int row, int col, int colour) {
  std::vector<uint8_t> bits;
  for (int r = 0; r < s.CellHeight(); ++r) {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i) {
      // Rows and columns count from 1 and a cell is 8 pixels wide: with 14-pixel cells, (2, 3)
      // starts at pixel (16, 14).
      int p = s.Point((col - 1) * 8 + i, (row - 1) * s.CellHeight() + r);
      EXPECT_TRUE(p == 0 || p == colour) << p;
      // The leftmost pixel is bit 7, so 0x3C means pixels 2 to 5 of the row are lit.
      if (p) b |= static_cast<uint8_t>(0x80 >> i);
    }
    bits.push_back(b);
  }
  return bits;
}

TEST(ScreenText, ShadowKeepsTextAndColour) {
  Screen s;
  s.Locate(3, 10);
  s.SetColour(14);
  s.Print("Hello");
  s.SetColour(12);
  s.Print("!");
  EXPECT_EQ(s.TextAt(3, 10, 6), "Hello!");
  EXPECT_EQ(s.TextRow(3).substr(0, 9), std::string(9, ' '));
  EXPECT_EQ(s.TextColourAt(3, 10), 14);
  EXPECT_EQ(s.TextColourAt(3, 15), 12);
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorCol(), 16);
  s.Print("\nx");
  EXPECT_EQ(s.TextAt(4, 1, 1), "x");
  // Past column 80 the text goes on in the next row.
  s.Locate(5, 78);
  s.Print("abcde");
  EXPECT_EQ(s.TextAt(5, 78, 3), "abc");
  EXPECT_EQ(s.TextAt(6, 1, 2), "de");
}

TEST(ScreenText, GlyphsAreDrawnOverABlackCell) {
  Screen s;  // 25 rows of 8 x 14
  // Colour 1 goes under the text first: a glyph that let the background show through would fail in
  // CellBits, which accepts only 0 and the text colour.
  s.FillBox(0, 0, 639, 349, 1);
  s.Locate(2, 3);
  s.SetColour(15);
  s.Print("A");
  std::vector<uint8_t> a14 = CellBits(s, 2, 3, 15);
  EXPECT_EQ(a14, (std::vector<uint8_t>{0x00, 0x00, 0x3C, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x00,
                                       0x00}));
  EXPECT_EQ(s.Point(15, 13), 1);  // the cell to the left is untouched

  s.SetTextRows(43);
  ASSERT_EQ(s.CellHeight(), 8);
  s.SetColour(10);
  s.Locate(1, 1);
  s.Print("A\xF0\xB3\xC4");
  EXPECT_EQ(CellBits(s, 1, 1, 10), (std::vector<uint8_t>{0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}));
  EXPECT_EQ(CellBits(s, 1, 2, 10), (std::vector<uint8_t>{0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00}));
  // Code page 437 line drawing: a vertical and a horizontal bar.
  std::vector<uint8_t> vbar = CellBits(s, 1, 3, 10), hbar = CellBits(s, 1, 4, 10);
  for (uint8_t b : vbar) EXPECT_EQ(b, vbar[0]);
  EXPECT_NE(vbar[0], 0);
  int full_rows = 0;
  for (uint8_t b : hbar) full_rows += b == 0xFF;
  EXPECT_GE(full_rows, 1);
  EXPECT_LE(full_rows, 2);
}

TEST(ScreenText, EveryCharacterHasAGlyphInBothSizes) {
  for (int rows : {25, 43}) {
    Screen s;
    s.SetTextRows(rows);
    for (int ch = 1; ch < 256; ++ch) {
      // These three are exempt from the rule that a character lights at least one pixel.
      if (ch == '\n' || ch == ' ' || ch == 0xFF) continue;
      s.Locate(1, 1);
      s.Print(std::string(1, static_cast<char>(ch)));
      int lit = 0;
      for (uint8_t b : CellBits(s, 1, 1, s.Colour())) lit += b != 0;
      EXPECT_GT(lit, 0) << rows << " rows, code " << ch;
    }
  }
}

TEST(ScreenText, ScrollsWhenTextPassesTheLastRow) {
  Screen s;
  s.SetTextRows(43);
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(2, 1);
  s.Print("second");
  s.Locate(43, 1);
  s.Print(std::string(80, 'z'));  // the last cell: no scroll yet
  EXPECT_EQ(s.TextAt(1, 1, 3), "top");
  std::vector<uint8_t> z = CellBits(s, 43, 1, 7);
  EXPECT_EQ(s.TextAt(43, 80, 1), "z");
  // The scroll held back after column 80 happens now: row 2 moves to 1, the z row from 43 to 42,
  // and y opens an emptied row 43.
  s.Print("y");
  EXPECT_EQ(s.TextAt(1, 1, 6), "second");
  EXPECT_EQ(s.TextAt(42, 1, 3), "zzz");
  EXPECT_EQ(s.TextAt(43, 1, 2), "y ");
  EXPECT_EQ(CellBits(s, 42, 1, 7), z);  // pixels moved with the text
  EXPECT_EQ(CellBits(s, 43, 2, 7), std::vector<uint8_t>(8, 0));
  // On the last row a newline scrolls at once, without waiting for another character.
  s.Print("\n");
  EXPECT_EQ(s.TextAt(41, 1, 3), "zzz");
  EXPECT_EQ(s.CursorRow(), 43);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(ScreenText, EachPageHasItsOwnCells) {
  Screen s;
  // The first argument picks the page written to, so page 0 must stay blank.
  s.SetPages(1, 0);
  s.Locate(1, 1);
  s.Print("hidden");
  EXPECT_EQ(s.TextRowOfPage(1, 1).substr(0, 6), "hidden");
  EXPECT_EQ(s.TextRowOfPage(0, 1).substr(0, 6), "      ");
  EXPECT_EQ(s.PagePixels(0), std::vector<uint8_t>(s.PagePixels(0).size(), 0));
  s.CopyPage(1, 0);
  EXPECT_EQ(s.TextRowOfPage(0, 1).substr(0, 6), "hidden");
  EXPECT_EQ(s.PagePixels(0), s.PagePixels(1));
  s.Cls();  // the active page only
  EXPECT_EQ(s.TextRowOfPage(1, 1).substr(0, 6), "      ");
  EXPECT_EQ(s.TextRowOfPage(0, 1).substr(0, 6), "hidden");
}

}  // namespace
}  // namespace tavro
