#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/screen.h"

namespace tavro {
namespace {

struct Pen {
  int x, y;
};

TEST(ScreenDraw, SquareClosesAndFills) {
  Screen s;
  s.Draw("BM100,100 C4 R10 D10 L10 U10");
  EXPECT_EQ(s.LastX(), 100);
  EXPECT_EQ(s.LastY(), 100);
  for (int d = 0; d <= 10; ++d) {
    EXPECT_EQ(s.Point(100 + d, 100), 4);
    EXPECT_EQ(s.Point(110, 100 + d), 4);
    EXPECT_EQ(s.Point(100 + d, 110), 4);
    EXPECT_EQ(s.Point(100, 100 + d), 4);
  }
  EXPECT_EQ(s.Point(99, 100), 0);  // the blank move drew nothing
  s.Draw("bm105,105p14,4");
  EXPECT_EQ(s.Point(101, 101), 14);
  EXPECT_EQ(s.Point(111, 105), 0);
}

TEST(ScreenDraw, MovesCountsAndPrefixes) {
  struct Case {
    const char* commands;
    Pen end;
  };
  const Case cases[] = {
      {"BM50,50 E5", {55, 45}},        {"BM50,50 F5", {55, 55}},     {"BM50,50 G5", {45, 55}},
      {"BM50,50 H5", {45, 45}},        {"BM50,50 r", {51, 50}},      {"BM50,50 NR10 D5", {50, 55}},
      {"BM50,50 M+5,-3", {55, 47}},    {"BM50,50 M60,70", {60, 70}}, {"BM50,50 S8 R10", {70, 50}},
      {"BM50,50 S2 U10", {50, 45}},    {"bd14m-6,-10r12m-6,10", {0, 14}},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Draw(c.commands);
    EXPECT_EQ(s.LastX(), c.end.x) << c.commands;
    EXPECT_EQ(s.LastY(), c.end.y) << c.commands;
  }
  Screen s;
  s.Draw("BM50,50 C2 NR10 D5");
  EXPECT_EQ(s.Point(60, 50), 2);  // N drew, then returned
  EXPECT_EQ(s.Point(50, 55), 2);
  s.Draw("BM200,200 C3 BR5 R2");
  EXPECT_EQ(s.Point(203, 200), 0);
  EXPECT_EQ(s.Point(206, 200), 3);
}

// Turns keep shapes true on the 4:3 screen: a horizontal run turned upright
// shrinks by the pixel aspect (0.729 at 640 x 350), an upright one stretches.
TEST(ScreenDraw, TurnsAreCounterClockwiseWithThePixelAspect) {
  struct Case {
    const char* commands;
    Pen end;
  };
  const Case cases[] = {
      {"BM100,100 TA90 R10", {100, 93}}, {"BM100,100 TA90 U10", {86, 100}}, {"BM100,100 TA-90 R10", {100, 107}},
      {"BM100,100 TA180 R10", {90, 100}}, {"BM100,100 A1 R10", {100, 93}},  {"BM100,100 TA360 R10", {110, 100}},
      {"BM100,100 TA45 R10", {107, 95}},  {"BM100,100 TA90 M+10,0", {100, 93}},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Draw(c.commands);
    EXPECT_EQ(s.LastX(), c.end.x) << c.commands;
    EXPECT_EQ(s.LastY(), c.end.y) << c.commands;
  }
  Screen s;
  s.Draw("TA90");
  s.Draw("BM10,10 R10");  // the angle stays for following strings
  EXPECT_EQ(s.LastY(), 3);
  s.Draw("TA0 TA999 BM10,10 R10");  // out of range: ignored
  EXPECT_EQ(s.LastX(), 20);
}

TEST(ScreenDraw, ColourAndPenCarryOverFromOtherDrawing) {
  Screen s;
  s.Draw("C5");
  s.Circle(200, 100, 3, 9);
  s.Draw("R6");  // starts at the centre of the last circle, still colour 5
  EXPECT_EQ(s.Point(206, 100), 5);
  EXPECT_EQ(s.Point(201, 100), 5);
  EXPECT_EQ(s.DrawColour(), 5);
  s.Cls();  // and a cleared screen puts the pen in its centre
  s.Draw("BR1");
  EXPECT_EQ(s.LastX(), 321);
  EXPECT_EQ(s.LastY(), 175);
}

TEST(ScreenDraw, JunkIsHarmless) {
  Screen s;
  s.Draw("BM10,10 zz9;;M,Q S0 A7 C R1 T");
  EXPECT_EQ(s.LastX(), 11);
  s.Draw("BM0,5 BM-100000,+0 R200000");  // a signed x makes the move relative
  EXPECT_EQ(s.Point(0, 5), 15);
  s.Draw("M+");
  s.Draw("");
  s.Draw("BM10,10 R" + std::string(400, '9') + " L" + std::string(400, '9'));  // far off and back
  s.Circle(std::nan(""), 10, 5, 3);
  s.Circle(10, 10, std::nan(""), 3);
  s.Circle(1e300, -1e300, 1e300, 3);
  EXPECT_EQ(s.Point(10, 10), 15);  // only the first run drew, from its start
}

// A string kept as pixels and stamped at an open pen draws what the same
// string stepped line by line draws where the page cuts it: the cut copy's
// pixels on the page are the stamped copy's, moved, and both pens end alike.
TEST(ScreenDraw, StampedStringsDrawWhatTheirCutCopiesDraw) {
  static constexpr std::string_view kLetters = "UDLREFGHBNC";
  std::mt19937 rnd(3);
  for (int k = 0; k < 200; ++k) {
    // At most 8 moves of under 20: the open copy stays on the page.
    std::string text;
    for (int i = 0, n = 1 + static_cast<int>(rnd() % 8); i < n; ++i) {
      const char letter = kLetters[rnd() % kLetters.size()];
      text += letter;
      if (letter == 'C')
        text += std::to_string(rnd() % 16);
      else if (letter != 'B' && letter != 'N')
        text += std::to_string(rnd() % 20);
    }
    Screen open, cut;
    open.SetDrawColour(k % 16);
    cut.SetDrawColour(k % 16);
    open.SetLastPoint(320, 175);
    const int cx = static_cast<int>(rnd() % 3) * 319, cy = static_cast<int>(rnd() % 3) * 174;
    cut.SetLastPoint(cx, cy);
    open.Draw(text);
    cut.Draw(text);
    for (int y = std::max(0, cy - 170); y < std::min(cut.Height(), cy + 170); ++y)
      for (int x = std::max(0, cx - 170); x < std::min(Screen::kWidth, cx + 170); ++x) {
        const int ox = x - cx + 320, oy = y - cy + 175;
        const int want = open.Point(ox, oy) < 0 ? 0 : open.Point(ox, oy);
        ASSERT_EQ(cut.Point(x, y), want) << text << " at " << x << "," << y;
      }
    EXPECT_EQ(cut.LastX() - cx, open.LastX() - 320) << text;
    EXPECT_EQ(cut.LastY() - cy, open.LastY() - 175) << text;
    EXPECT_EQ(cut.DrawColour(), open.DrawColour()) << text;
  }
}

}  // namespace
}  // namespace tavro
