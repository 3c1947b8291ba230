/*
 * Checks that WriteAt clips text at the left and right screen edges and writes nothing for a row
 * or column off the screen.
 */
#include "core/screen_text.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

TEST(WriteAt, CutsTextAtBothEdgesAndSkipsRowsOffTheScreen) {
  test::TestStation t;
  WriteAt(t.st, 3, -2, "ABCDE", 14);  // starts three columns left of the screen
  // From column -2, the letters A, B and C fall in columns -2, -1 and 0, so D is the first to
  // show, in column 1.
  EXPECT_EQ(RTrim(t.fake.screen.TextRow(3)), "DE");
  EXPECT_EQ(t.fake.screen.TextColourAt(3, 1), 14);
  WriteAt(t.st, 4, 79, "XYZ", 7);
  EXPECT_EQ(t.fake.screen.TextAt(4, 79, 2), "XY");
  WriteAt(t.st, 99, 1, "lost", 7);
  WriteAt(t.st, 5, 81, "lost", 7);
  EXPECT_EQ(RTrim(t.fake.screen.TextRow(5)), "");
}

}  // namespace
}  // namespace tavro
