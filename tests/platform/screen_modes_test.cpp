/*
 * Checks the screen's modes, text rows, pages, palette and change counter, and the PNG it writes.
 * Screen can be told to refuse modes, 43 rows or a second page, and BringUp then walks through the
 * fallbacks and reports where it ended. RefusalCode turns a refusal into a number, so trying a
 * setting and reading the outcome is one step. The PNG test reads the file back with libpng and
 * compares single pixels.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/screen.h"

namespace tavro {
namespace {

// Gives 0 when the call is accepted, in which case its effect on the screen stays.
int RefusalCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const PlatformError& e) {
    return e.code();
  }
  return 0;
}

// What the start-up makes of a display: mode 9, else 8, else 2; 43 rows,
// else 25; a second page, else one.
struct Outcome {
  int mode, rows, cell_height;
  bool two_pages;
};

Outcome BringUp(Screen& s) {
  for (int mode : {9, 8, 2}) {
    // The loop ends at the first mode accepted, so the screen is left in the best one available.
    if (RefusalCode([&] { s.SetMode(mode); }) == 0) break;
  }
  if (RefusalCode([&] { s.SetTextRows(43); }) == errc::kIllegalCall) s.SetTextRows(25);
  bool two = RefusalCode([&] { s.SetPages(1, 1); }) == 0;
  // The first number is the page drawn on and the second the page shown: with two pages, drawing
  // happens out of sight.
  s.SetPages(two ? 1 : 0, 0);
  return {s.Mode(), s.TextRows(), s.CellHeight(), two};
}

TEST(ScreenModes, RefusalsGiveTheFallbacks) {
  struct Case {
    std::vector<int> refused;
    bool refuse_43, single_page;
    Outcome expected;
  };
  // The cell height follows from the screen height and the rows: 350 / 43 gives 8, 350 / 25 gives
  // 14 and 200 / 25 gives 8. Modes 8 and 2 end at 25 rows though 43 is not refused by the test,
  // and mode 2 has one page.
  const Case cases[] = {
      {{}, false, false, {9, 43, 8, true}},
      {{}, true, false, {9, 25, 14, true}},
      {{}, false, true, {9, 43, 8, false}},
      {{9}, false, false, {8, 25, 8, true}},
      {{9, 8}, false, false, {2, 25, 8, false}},
  };
  for (const Case& c : cases) {
    Screen s;
    s.RefuseModes(c.refused, c.refuse_43, c.single_page);
    Outcome got = BringUp(s);
    EXPECT_EQ(got.mode, c.expected.mode);
    EXPECT_EQ(got.rows, c.expected.rows);
    EXPECT_EQ(got.cell_height, c.expected.cell_height);
    EXPECT_EQ(got.two_pages, c.expected.two_pages);
    EXPECT_EQ(s.Height() * 1, c.expected.mode == 9 ? 350 : 200);
    EXPECT_EQ(s.PagePixels(0).size(), static_cast<size_t>(Screen::kWidth) * s.Height());
  }
}

TEST(ScreenModes, BadRequestsAreRefusedWithCode5) {
  Screen s;
  EXPECT_EQ(RefusalCode([&] { s.SetMode(13); }), errc::kIllegalCall);
  EXPECT_EQ(RefusalCode([&] { s.SetTextRows(50); }), errc::kIllegalCall);
  EXPECT_EQ(RefusalCode([&] { s.SetPages(2, 0); }), errc::kIllegalCall);
  EXPECT_EQ(s.Mode(), 9);  // unchanged
}

TEST(ScreenModes, AspectAndTwoColourInk) {
  Screen s;
  // Height over width, corrected for a 4:3 screen: 350 / 640 * 4 / 3 is 0.729, and with 200 lines
  // it is 0.4167.
  EXPECT_NEAR(s.DefaultAspect(), 0.729, 0.001);
  s.SetMode(8);
  EXPECT_NEAR(s.DefaultAspect(), 0.4167, 0.001);
  s.SetMode(2);
  // In mode 2 any ink but 0 is stored as 1, so 14, 3 and 9 all read back as 1.
  s.PSet(10, 10, 14);
  s.Box(20, 20, 30, 30, 3);
  s.Paint(25, 25, 9, 3);  // the border is "colour 1" like every other ink
  EXPECT_EQ(s.Point(10, 10), 1);
  EXPECT_EQ(s.Point(25, 25), 1);
  EXPECT_EQ(s.Point(0, 0), 0);
  EXPECT_EQ(s.PaletteRgb(1), 0xFFFFFFu);
  s.SetMode(9);
  EXPECT_EQ(s.PaletteRgb(6), 0xAA5500u);
  s.SetBackground(1);  // colour 0 now shows as blue
  EXPECT_EQ(s.PaletteRgb(0), 0x0000AAu);
  EXPECT_EQ(s.PaletteRgb(1), 0x0000AAu);
}

TEST(ScreenModes, VersionMovesOnEveryChangeOnly) {
  Screen s;
  uint64_t v = s.Version();
  s.Point(1, 1);
  s.TextRow(1);
  EXPECT_EQ(s.Version(), v);
  // Takes the new version each time it is asked, so each check covers just the calls since the one
  // before.
  auto changed = [&] {
    bool moved = s.Version() != v;
    v = s.Version();
    return moved;
  };
  s.PSet(1, 1, 2);
  EXPECT_TRUE(changed());
  s.Line(0, 0, 5, 5, 3);
  EXPECT_TRUE(changed());
  s.Circle(50, 50, 5, 3);
  EXPECT_TRUE(changed());
  s.Draw("R5");
  EXPECT_TRUE(changed());
  s.Print("x");
  EXPECT_TRUE(changed());
  // Nothing is drawn here, but another page is shown, and that counts as a change.
  s.SetPages(0, 1);
  EXPECT_TRUE(changed());
  s.CopyPage(0, 1);
  EXPECT_TRUE(changed());
}

// Reads a PNG back as RGB.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  // libpng's simplified reader expects a zeroed structure with the version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which the index arithmetic of the caller
  // relies on.
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST(ScreenPng, WritesTheVisiblePage) {
  std::string path = ::testing::TempDir() + "tavro_screen_" + std::to_string(getpid()) + ".png";
  Screen s;
  s.SetPages(1, 0);
  s.PSet(3, 2, 4);  // on the hidden page
  s.SetPages(0, 0);
  s.PSet(5, 1, 14);
  ASSERT_TRUE(s.WritePng(path));
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadPng(path, w, h, rgb));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 350);
  auto at = [&](int x, int y) {
    // Three bytes per pixel, row by row: pixel (5, 1) starts at (1 * 640 + 5) * 3 = 1935.
    size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
  };
  EXPECT_EQ(at(5, 1), 0xFFFF55);
  // The pixel set on page 1 must not show up, since page 0 is the one visible.
  EXPECT_EQ(at(3, 2), 0);
  s.SetMode(8);
  ASSERT_TRUE(s.WritePng(path));
  ASSERT_TRUE(ReadPng(path, w, h, rgb));
  EXPECT_EQ(h, 200);
  std::remove(path.c_str());
  // A folder that does not exist gives false, not an exception.
  EXPECT_FALSE(s.WritePng(::testing::TempDir() + "no/such/dir/page.png"));
}

}  // namespace
}  // namespace tavro
