/*
 * Draws symbols at one fixed point and judges them by the pixels left on the fake screen. A code
 * is two characters: the first picks the table or gives an overlay character, the second picks the
 * picture. Tests probe single points or measure the extent of one colour, which scans the whole
 * screen, so a second drawing in the same test needs a Cls first. Shapes are filled in the station
 * colour and overlay glyphs are cut out of them in black, so counting black pixels inside a shape
 * shows whether a glyph is there.
 */
#include "map/symbol_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "map/map_state.h"
#include "map/symbols.h"
#include "symbol_test_support.h"

namespace tavro {
namespace {

constexpr int kX = 200, kY = 150;

struct SymbolDrawTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  Screen& s = t.fake.screen;
  void SetUp() override {
    test::UseMapScreen(t);
    test::InstallGlyphs(t);
    // Follows InstallGlyphs, so that the glyphs are there to be loaded.
    LoadOverlayGlyphs(st);
    st.map.MapRange = 16;
  }
  void Draw(const std::string& code, int colour, double course = 0) {
    DrawSymbol(st, code, course, 0, 0, kX, kY, colour, "");
  }
};

TEST_F(SymbolDrawTest, WeatherSiteIsAFilledDiscInsideARing) {
  Draw("/W", 12);
  // Filled radius 5 across the centre, black gap, then the ring of radius 9.
  for (int dx = -5; dx <= 5; ++dx) EXPECT_EQ(s.Point(kX + dx, kY), 12) << dx;
  EXPECT_EQ(s.Point(kX + 7, kY), 0);
  EXPECT_EQ(s.Point(kX - 7, kY), 0);
  EXPECT_EQ(s.Point(kX + 9, kY), 12);
  EXPECT_EQ(s.Point(kX - 9, kY), 12);
  EXPECT_EQ(s.Point(kX + 11, kY), 0);
  test::Extent all = test::PixelsOf(s, 12);
  // A ring of radius 9 is 2 * 9 + 1 = 19 pixels wide, so nothing in this colour lies outside it.
  EXPECT_EQ(all.width(), 19);
}

// The overlay form swaps the inner disc of radius 5 for one of radius 6, to make room for the
// glyph, and leaves a narrower black gap before the ring.
TEST_F(SymbolDrawTest, OverlaidWeatherSiteKeepsTheRingAndShowsTheGlyph) {
  Draw("3W", 12);
  EXPECT_EQ(s.Point(kX + 6, kY), 12);  // overlay circle of radius 6
  EXPECT_EQ(s.Point(kX + 9, kY), 12);  // the same ring
  EXPECT_EQ(s.Point(kX + 8, kY), 0);
  // The black glyph sits inside the filled disc.
  int black_inside = 0;
  for (int dy = -3; dy <= 2; ++dy)
    for (int dx = -1; dx <= 3; ++dx) black_inside += s.Point(kX + dx, kY + dy) == 0;
  EXPECT_GT(black_inside, 4);
}

// The box is 15 by 11 pixels in fixed colours. The white cross has to stay clear of the box's left
// and right edges.
TEST_F(SymbolDrawTest, AidStationIsABlueBoxWithAWhiteCross) {
  Draw("/A", 12);
  test::Extent blue = test::PixelsOf(s, 1);
  EXPECT_EQ(blue.left, kX - 7);
  EXPECT_EQ(blue.right, kX + 7);
  EXPECT_EQ(blue.top, kY - 5);
  EXPECT_EQ(blue.bottom, kY + 5);
  test::Extent white = test::PixelsOf(s, 15);
  EXPECT_GT(white.count, 10);
  EXPECT_GT(white.left, kX - 7);
  EXPECT_LT(white.right, kX + 7);
  EXPECT_EQ(test::PixelsOf(s, 12).count, 0);  // the station colour is not used
}

// The box is not symmetric about the point: it reaches 4 pixels left and up, but 5 right and 3
// down. A count equal to the full 10 by 8 area proves that no pixel was cut out.
TEST_F(SymbolDrawTest, AlternateBoxIsThePlainFilledOverlayBox) {
  Draw("\\A", 12);
  test::Extent red = test::PixelsOf(s, 12);
  EXPECT_EQ(red.left, kX - 4);
  EXPECT_EQ(red.right, kX + 5);
  EXPECT_EQ(red.top, kY - 4);
  EXPECT_EQ(red.bottom, kY + 3);
  EXPECT_EQ(red.count, 10 * 8);  // filled, and glyph 0 adds no mark
  EXPECT_EQ(test::PixelsOf(s, 1).count, 0);
}

TEST_F(SymbolDrawTest, NumberedSymbolsAreCirclesUpToEightAndBoxesFromNine) {
  struct Case {
    const char* code;
    bool box;
  };
  // The codes 8 and 9 stand on either side of the change of shape; letters get the box as well.
  for (Case c : {Case{"/0", false}, Case{"/5", false}, Case{"/8", false}, Case{"/9", true}, Case{"/D", true},
                 Case{"/J", true}}) {
    s.Cls();
    Draw(c.code, 12);
    // The box fills its corner; the circle leaves it black.
    EXPECT_EQ(s.Point(kX - 4, kY - 4) == 12, c.box) << c.code;
    // Either way the glyph of the character is cut out in black.
    int black_inside = 0;
    for (int dy = -2; dy <= 1; ++dy)
      for (int dx = -1; dx <= 3; ++dx) black_inside += s.Point(kX + dx, kY + dy) == 0;
    EXPECT_GT(black_inside, 2) << c.code;
  }
}

TEST_F(SymbolDrawTest, TelephoneAndDollarBoxes) {
  Draw("/$", 12);
  EXPECT_GT(test::PixelsOf(s, 1).count, 100);
  EXPECT_GT(test::PixelsOf(s, 15).count, 5);
  s.Cls();
  Draw("\\$", 12);
  EXPECT_EQ(test::PixelsOf(s, 1).count, 0);
  EXPECT_GT(test::PixelsOf(s, 2).count, 100);
  EXPECT_GT(test::PixelsOf(s, 15).count, 5);
}

// Colour 8 replaces the accents as well as the main colour, so the white that the same code shows
// in colour 12 must be gone.
TEST_F(SymbolDrawTest, OldStationsUseGreyForEveryAccent) {
  Draw("/$", 8);
  EXPECT_EQ(test::PixelsOf(s, 15).count, 0);
  EXPECT_GT(test::PixelsOf(s, 8).count, 5);
  s.Cls();
  Draw("/M", 8);  // red, yellow and white accents
  EXPECT_EQ(test::PixelsOf(s, 12).count, 0);
  EXPECT_EQ(test::PixelsOf(s, 14).count, 0);
  EXPECT_GT(test::PixelsOf(s, 8).count, 10);
}

// The upright car is taller than wide, so a picture wider than tall has been turned. Courses
// outside the compass, 400 and -10, do not turn it on its side.
TEST_F(SymbolDrawTest, CourseTurnsOverlaidVehiclesClockwise) {
  struct Case {
    double course;
    bool turned;
  };
  for (Case c : {Case{0, false}, Case{90, true}, Case{270, true}, Case{400, false}, Case{-10, false}}) {
    s.Cls();
    Draw("3>", 12, c.course);
    test::Extent car = test::PixelsOf(s, -1);
    ASSERT_GT(car.count, 20) << c.course;
    EXPECT_EQ(car.width() > car.height(), c.turned) << c.course;
  }
  // Heading east the tail (drawn below the point when upright) lies west.
  s.Cls();
  Draw("3>", 12, 90);
  test::Extent east = test::PixelsOf(s, -1);
  EXPECT_LT(east.left, kX - 6);
  // Colour -1 in PixelsOf matches whatever is not black: its count and the black count add up to
  // the full 350 rows.
  EXPECT_EQ(test::PixelsOf(s, 0).count, Screen::kWidth * 350 - east.count);
}

TEST_F(SymbolDrawTest, AlternateCarIsFilledWithoutAGlyph) {
  Draw("\\>", 12);
  int black_inside = 0;
  for (int dy = -2; dy <= 1; ++dy)
    for (int dx = -1; dx <= 2; ++dx) black_inside += s.Point(kX + dx, kY + dy) == 0;
  EXPECT_EQ(black_inside, 0);
  EXPECT_GT(test::PixelsOf(s, 12).count, 50);
}

// At range 128 the centre falls at (354, 99) and the ends at columns 98 and 610, both on the
// screen. At range 64 the circle is not drawn at all.
TEST_F(SymbolDrawTest, DxSpotCircleFollowsTheRange) {
  st.map.MapRange = 128;
  Draw("\\d", 12);
  // Radius 256 around (x + 153.6, y - 51.2): its left and right ends.
  EXPECT_EQ(s.Point(kX + 154 - 256, kY - 51), 12);
  EXPECT_EQ(s.Point(kX + 154 + 256, kY - 51), 12);
  s.Cls();
  st.map.MapRange = 64;
  Draw("\\d", 12);
  EXPECT_EQ(test::PixelsOf(s, -1).count, 0);
}

// Here the glyph itself is the picture, drawn in the station colour instead of cut out in black.
TEST_F(SymbolDrawTest, XMarksTheSpotWithTheLetterGlyph) {
  Draw("/.", 13);
  test::Extent x = test::PixelsOf(s, 13);
  EXPECT_GE(x.count, 8);
  EXPECT_LE(x.width(), 5);
  EXPECT_LE(x.height(), 6);
}

TEST_F(SymbolDrawTest, EveryGlyphFitsInsideTheSmallestOverlayShape) {
  const std::string overlays = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char ch : overlays) {
    s.Cls();
    // Second character A under an overlay gives the 10 by 8 box, which leaves the glyph an
    // interior of 8 by 6.
    Draw(std::string(1, ch) + "A", 12);
    test::Extent drawn = test::PixelsOf(s, -1);
    EXPECT_EQ(drawn.left, kX - 4) << ch;
    EXPECT_EQ(drawn.right, kX + 5) << ch;
    EXPECT_EQ(drawn.top, kY - 4) << ch;
    EXPECT_EQ(drawn.bottom, kY + 3) << ch;
    // The glyph is cut into the interior, never into the outline.
    int black = 0;
    for (int y = kY - 4; y <= kY + 3; ++y)
      for (int x = kX - 4; x <= kX + 5; ++x) {
        bool edge = y == kY - 4 || y == kY + 3 || x == kX - 4 || x == kX + 5;
        if (s.Point(x, y) == 0) {
          EXPECT_FALSE(edge) << ch << " at " << x - kX << "," << y - kY;
          ++black;
        }
      }
    EXPECT_GE(black, 6) << ch;
  }
}

// The second station never loads glyphs. The overlay 5 then cuts nothing, and all 80 pixels of the
// box stay filled.
TEST_F(SymbolDrawTest, MissingGlyphFileDrawsShapesWithoutGlyphs) {
  test::TestStation bare;
  test::UseMapScreen(bare);
  DrawSymbol(bare.st, "5A", 0, 0, 0, kX, kY, 12, "");
  EXPECT_EQ(test::PixelsOf(bare.fake.screen, 12).count, 10 * 8);
}

TEST_F(SymbolDrawTest, EveryCodeDrawsNearThePointAndNeverFails) {
  // Table of pictures: each stays within a small box around the point
  // (the few that are sized by the range excepted), and unknown tables or
  // characters draw nothing harmful.
  const std::string tables[] = {"/", "\\", "5", "Z", "a"};
  for (const std::string& table : tables) {
    for (int ch = 32; ch <= 126; ++ch) {
      std::string code = table + static_cast<char>(ch);
      // These three are exempt from the limit of 40 pixels around the point.
      if (code == "\\d" || code == "/q" || code == "\\l") continue;
      s.Cls();
      Draw(code, 12);
      test::Extent e = test::PixelsOf(s, -1);
      // A code that draws nothing passes, as an empty extent has no edges to compare.
      if (!e.count) continue;
      EXPECT_GE(e.left, kX - 40) << code;
      EXPECT_LE(e.right, kX + 40) << code;
      EXPECT_GE(e.top, kY - 40) << code;
      EXPECT_LE(e.bottom, kY + 40) << code;
    }
  }
}

}  // namespace
}  // namespace tavro
