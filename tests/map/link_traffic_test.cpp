/*
 * Draws links between stations on a fake screen and checks single pixels and text rows: a line
 * when both ends have a position, a circle around the first when the second has none.
 */
#include <gtest/gtest.h>

#include "map/link_line.h"
#include "map/plot_traffic.h"
#include "plot_test_support.h"

namespace tavro {
namespace {

struct LinkTrafficTest : ::testing::Test, test::PlotFixture {};

TEST_F(LinkTrafficTest, LineBetweenTwoStationsOrCircleWithoutSecondPosition) {
  int a = Add(Centre("N3ABC", '@', "231159z", '/', '>'));
  int b = Add(Row("N3XYZ", '@', "231159z", "3900.00N", '/', "07620.00W", '>'));
  DrawLinkLine(st, a, b);
  const int bx = static_cast<int>(std::lround(Xval(st, 76 + 20.0 / 60)));
  for (int x = 330; x < bx; x += 10) EXPECT_EQ(s.Point(x, 175), 15) << x;
  s.Cls();
  DrawLinkLine(st, 0, b);  // the own station is never linked
  EXPECT_EQ(test::PixelsOf(s, -1).count, 0);
  // Zero latitude and longitude stand for a position not known.
  int nowhere = Add(Row("WAYPT", '@', "231159z", "0000.00N", '/', "00000.00W", '/'));
  DrawLinkLine(st, a, nowhere);
  EXPECT_EQ(s.Point(335, 175), 15);  // radius 15 around A
  EXPECT_EQ(s.Point(330, 175), 0);
}

TEST_F(LinkTrafficTest, TrafficPlotJoinsSenderAndAddressee) {
  int a = Add(Centre("N3ABC", '@', "231159z", '/', '>'));
  Add(Row("N3XYZ-7", '@', "231159z", "3900.00N", '/', "07620.00W", '-'));
  // The addressee is written without N3, yet must be matched to N3XYZ-7.
  st.table.TrafficLines[1] = Fit("N3ABC>XYZ-7:hello", 80);
  PlotTraffic(st);
  EXPECT_EQ(s.TextAt(22, 43, 5), "N3ABC");
  const int bx = static_cast<int>(std::lround(Xval(st, 76 + 20.0 / 60)));
  EXPECT_NE(s.TextRow(22).find("N3XYZ-7"), std::string::npos);
  int lit = 0;
  for (int x = 340; x < bx - 20; ++x) lit += s.Point(x, 175) == 15;
  // Of the bx - 360 pixels scanned, at most two may be unlit.
  EXPECT_GT(lit, bx - 20 - 340 - 3);
  (void)a;
}

}  // namespace
}  // namespace tavro
