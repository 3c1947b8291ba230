#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/screen.h"

namespace tavro {
namespace {

constexpr double kPi = 3.14159265358979;

std::vector<std::pair<int, int>> PixelsOf(const Screen& s, int colour) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < Screen::kWidth; ++x)
      if (s.Point(x, y) == colour) out.emplace_back(x, y);
  return out;
}

TEST(ScreenLine, StylePatternStartsWithBit15AtTheFirstPoint) {
  Screen s;
  s.Line(10, 5, 25, 5, 3, 0xF0F0);
  s.Line(25, 9, 10, 9, 3, 0xF000);  // drawn from the right
  for (int x = 10; x <= 25; ++x) {
    EXPECT_EQ(s.Point(x, 5), (x - 10) % 8 < 4 ? 3 : 0) << x;
    EXPECT_EQ(s.Point(x, 9), x >= 22 ? 3 : 0) << x;
  }
  EXPECT_EQ(s.LastX(), 10);
  EXPECT_EQ(s.LastY(), 9);
}

TEST(ScreenLine, OnePixelPerStepOfTheLongerAxisEndpointsIncluded) {
  Screen s;
  s.Line(100, 10, 110, 60, 2);
  auto px = PixelsOf(s, 2);
  ASSERT_EQ(px.size(), 51u);
  EXPECT_EQ(s.Point(100, 10), 2);
  EXPECT_EQ(s.Point(110, 60), 2);
}

TEST(ScreenLine, FarEndpointsAreClippedNotWalked) {
  Screen s;
  s.Line(-2000000, 100, 2000000, 100, 5);
  EXPECT_EQ(PixelsOf(s, 5).size(), static_cast<size_t>(Screen::kWidth));
  s.Line(-900000, -900000, -800000, 900000, 6);  // never on the page
  EXPECT_TRUE(PixelsOf(s, 6).empty());
}

TEST(ScreenBox, OutlineAndFilled) {
  Screen s;
  s.Box(10, 20, 30, 25, 4);
  EXPECT_EQ(PixelsOf(s, 4).size(), 2u * (21 + 6) - 4);
  for (auto [x, y] : {std::pair{10, 20}, {30, 20}, {10, 25}, {30, 25}, {20, 20}, {10, 23}}) EXPECT_EQ(s.Point(x, y), 4);
  EXPECT_EQ(s.Point(20, 23), 0);
  s.FillBox(-50, 340, 5, 400, 9);  // clipped at the page edges
  EXPECT_EQ(PixelsOf(s, 9).size(), 6u * 10);
  EXPECT_EQ(s.LastX(), 5);
  EXPECT_EQ(s.LastY(), 400);
  // Wholly beside the page (a symbol's bar just past an edge): nothing.
  const std::vector<uint8_t> before = s.PagePixels(0);
  s.FillBox(641, 10, 647, 12, 5);
  s.FillBox(-9, 10, -2, 12, 5);
  s.FillBox(10, 351, 20, 360, 5);
  EXPECT_EQ(s.PagePixels(0), before);
  EXPECT_EQ(s.LastX(), 20);
}

TEST(ScreenCircle, ExtremePointsUseTheModeAspect) {
  Screen s;  // 640 x 350: vertical radius = radius x 0.729
  s.Circle(100, 100, 20, 14);
  for (auto [x, y] : {std::pair{80, 100}, {120, 100}, {100, 85}, {100, 115}}) EXPECT_EQ(s.Point(x, y), 14) << x << "," << y;
  for (auto [x, y] : PixelsOf(s, 14)) {
    EXPECT_LE(std::abs(x - 100), 20);
    EXPECT_LE(std::abs(y - 100), 15);
  }
  EXPECT_EQ(s.LastX(), 100);
  EXPECT_EQ(s.LastY(), 100);
  // Aspect above 1: the radius is the vertical one.
  s.Cls();
  s.Circle(200, 100, 20, 2, 0, 0, 2);
  for (auto [x, y] : {std::pair{190, 100}, {210, 100}, {200, 80}, {200, 120}}) EXPECT_EQ(s.Point(x, y), 2) << x << "," << y;
  EXPECT_EQ(s.Point(211, 100), 0);
}

TEST(ScreenCircle, ArcRunsCounterClockwiseFromStartToEnd) {
  Screen s;
  s.Circle(100, 100, 20, 3, 0, kPi / 2, 1);  // upper right quarter
  EXPECT_EQ(s.Point(120, 100), 3);
  EXPECT_EQ(s.Point(100, 80), 3);
  EXPECT_EQ(s.Point(80, 100), 0);
  EXPECT_EQ(s.Point(100, 120), 0);
  for (auto [x, y] : PixelsOf(s, 3)) EXPECT_TRUE(x >= 100 && y <= 100) << x << "," << y;
  // 3.2 .. 0 passes through the bottom.
  s.Cls();
  s.Circle(100, 100, 20, 3, 3.2, 0, 1);
  EXPECT_EQ(s.Point(100, 120), 3);
  EXPECT_EQ(s.Point(100, 80), 0);
  // 0 .. 2 pi is the whole circle.
  s.Cls();
  s.Circle(100, 100, 20, 3, 0, 2 * kPi, 1);
  for (auto [x, y] : {std::pair{120, 100}, {100, 80}, {80, 100}, {100, 120}}) EXPECT_EQ(s.Point(x, y), 3);
}

TEST(ScreenCircle, NegativeAnglesAlsoDrawTheRadii) {
  Screen s;
  s.Circle(100, 100, 20, 5, -kPi / 2, -kPi, 1);
  for (int d = 0; d <= 20; ++d) {
    EXPECT_EQ(s.Point(100, 100 - d), 5) << d;
    EXPECT_EQ(s.Point(100 - d, 100), 5) << d;
  }
  EXPECT_EQ(s.Point(114, 86), 0);  // the arc is the upper left quarter only
}

TEST(ScreenCircle, HugeRadiusOffThePageDrawsNothing) {
  Screen s;
  s.Circle(474, -52, 32760, 7);
  s.Circle(320, 175, 1e9, 7);
  EXPECT_TRUE(PixelsOf(s, 7).empty());
  s.Circle(320, 175 + 2000, 2000, 7, 0, 0, 1);  // its top touches the middle
  EXPECT_EQ(s.Point(320, 175), 7);
}

// A fill outside a circle must not reach its centre: the outline is closed.
TEST(ScreenPaint, CircleOutlinesAreClosed) {
  struct Case {
    double radius, aspect;
  };
  for (Case c : {Case{3, -1}, {4, -1}, {5, 0.75}, {6, -1}, {9.6, -1}, {11, 0.3}, {15, 0.3}, {24.576, -1},
                 {40, 2}, {150, -1}}) {
    Screen s;
    s.Circle(320, 175, c.radius, 12, 0, 0, c.aspect);
    s.Paint(0, 0, 1, 12);
    EXPECT_EQ(s.Point(320, 175), 0) << c.radius << " " << c.aspect;
    s.Paint(320, 175, 14, 12);
    EXPECT_EQ(s.Point(320, 175), 14);
    EXPECT_EQ(s.Point(0, 0), 1);
  }
}

TEST(ScreenPaint, StopsOnlyAtTheBorderColour) {
  Screen s;
  s.Box(50, 50, 70, 70, 4);
  s.Line(55, 52, 55, 68, 2);  // another colour inside is filled over
  s.Paint(60, 60, 14, 4);
  EXPECT_EQ(s.Point(55, 60), 14);
  EXPECT_EQ(s.Point(51, 51), 14);
  EXPECT_EQ(s.Point(50, 60), 4);
  EXPECT_EQ(s.Point(49, 60), 0);
  EXPECT_EQ(PixelsOf(s, 14).size(), 19u * 19);
  EXPECT_EQ(s.LastX(), 60);

  // Same fill and border colour, and a seed on the border: nothing leaks.
  s.Paint(60, 60, 4, 4);
  EXPECT_EQ(s.Point(49, 60), 0);
  s.Paint(50, 50, 9, 4);
  EXPECT_TRUE(PixelsOf(s, 9).empty());
}

TEST(ScreenPaint, LeaksThroughAGapInTheBorder) {
  Screen s;
  s.Box(50, 50, 70, 70, 4);
  s.PSet(70, 60, 0);
  s.Paint(60, 60, 14, 4);
  EXPECT_EQ(s.Point(0, 0), 14);
  EXPECT_EQ(s.Point(639, 349), 14);
}

TEST(ScreenImage, PutXorTwiceRestoresThePage) {
  Screen s;
  s.Circle(4, 3, 4, 14);  // the map cursor of the start-up
  Image cursor = s.Get(0, 0, 8, 6);
  ASSERT_EQ(cursor.width, 9);
  ASSERT_EQ(cursor.height, 7);
  EXPECT_EQ(cursor.pixels[3 * 9 + 0], 14);
  EXPECT_EQ(cursor.pixels[0 * 9 + 4], 14);
  EXPECT_EQ(cursor.pixels[3 * 9 + 4], 0);

  s.FillBox(100, 100, 120, 110, 9);
  s.Line(95, 104, 130, 104, 2);
  std::vector<uint8_t> before = s.PagePixels(0);
  s.PutXor(104, 101, cursor);
  EXPECT_EQ(s.Point(104, 104), 2 ^ 14);  // (0, 3) of the image over the line
  EXPECT_NE(s.PagePixels(0), before);
  s.PutXor(104, 101, cursor);
  EXPECT_EQ(s.PagePixels(0), before);

  s.PutXor(636, 346, cursor);  // clipped at the corner
  s.PutXor(636, 346, cursor);
  s.PutXor(2147483646, -2147483647, cursor);
  EXPECT_EQ(s.PagePixels(0), before);

  s.PSet(0, 0, 6);
  Image corner = s.Get(2, 2, -2, -2);  // corners in any order; off the page reads 0
  ASSERT_EQ(corner.width, 5);
  ASSERT_EQ(corner.pixels.size(), 25u);
  EXPECT_EQ(corner.pixels[2 * 5 + 2], 6);
  EXPECT_EQ(corner.pixels[0], 0);
}

}  // namespace
}  // namespace tavro
