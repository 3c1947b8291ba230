// Decoding while a text page is shown: the map on the hidden page takes the
// symbols, the page itself shows only its own text.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "platform/input.h"
#include "support/demo_station.h"

namespace tavro::test {
namespace {

struct PageShot {
  std::vector<uint8_t> pixels;
  std::vector<std::string> rows;
  int page = 0;
};

PageShot Shoot(const Screen& s) {
  PageShot shot;
  shot.page = s.VisualPage();
  shot.pixels = s.PagePixels(shot.page);
  for (int r = 1; r <= s.TextRows(); ++r) shot.rows.push_back(s.TextRowOfPage(shot.page, r));
  return shot;
}

// Pixels of the cells whose character stayed the same that changed, above
// the two status rows (which every page shows and updates).
int ChangedCellPixels(const PageShot& a, const PageShot& b, int cell_height) {
  int changed = 0;
  for (size_t r = 0; r + 2 < a.rows.size(); ++r) {
    for (int c = 0; c < 80; ++c) {
      if (a.rows[r][static_cast<size_t>(c)] != b.rows[r][static_cast<size_t>(c)]) continue;
      for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < 8; ++x) {
          const size_t at = (r * cell_height + static_cast<size_t>(y)) * Screen::kWidth + static_cast<size_t>(c * 8 + x);
          if (at < a.pixels.size() && a.pixels[at] != b.pixels[at]) ++changed;
        }
    }
  }
  return changed;
}

class TextPageTest : public DemoStationTest {};

TEST_F(TextPageTest, DecodesDrawNothingOverAnyTextPage) {
  const char* pages[] = {"P", "H", "D", "T"};
  for (const char* key : pages) {
    SCOPED_TRACE(key);
    DemoStation ws;
    ws.StartUp();
    ws.ts.fake.keyboard.Type(key);
    ws.RunFor(1);
    ASSERT_NE(Left(ws.st.core.DisplayMode, 3), " MP");
    const Screen& screen = ws.ts.fake.screen;
    const PageShot before = Shoot(screen);
    // New stations in view, one moving, an object and a weather report.
    ws.ts.fake.com[1].Feed(
        "Q3ABC>APRS,WIDE1-1:!3858.70N/07629.53W-PHG2360/hello\r"
        "Q3MOV>APRS:!3859.10N/07630.00W>moving\r"
        "Q3MOV>APRS:!3859.40N/07631.00W>moving on\r"
        "Q3OBJ>APRS:;BOAT     *241200z3857.00N/07628.00Ws sailing\r"
        "Q3WX>APRS:@241200z3858.00N/07627.00W_090/005g010t045\r");
    ws.RunFor(2);
    ASSERT_GE(ws.st.table.StationCount, 5);
    const PageShot after = Shoot(screen);
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(ChangedCellPixels(before, after, screen.CellHeight()), 0);
    // The map kept on the other page has the new stations.
    std::string map_text;
    for (int r = 1; r <= screen.TextRows(); ++r) map_text += screen.TextRowOfPage(1, r);
    EXPECT_NE(map_text.find("Q3ABC"), std::string::npos);
  }
}

int LitPixels(const Screen& s) {
  const std::vector<uint8_t>& page = s.PagePixels(s.VisualPage());
  return static_cast<int>(std::count_if(page.begin(), page.end(), [](uint8_t p) { return p != 0; }));
}

std::string VisibleText(const Screen& s) {
  std::string text;
  for (int r = 1; r <= s.TextRows(); ++r) text += s.TextRowOfPage(s.VisualPage(), r);
  return text;
}

// F7 changes the text rows and the map is drawn again at once, both ways.
TEST_F(TextPageTest, RowToggleRedrawsTheMapShown) {
  StartUp();
  RunFor(1);
  const Screen& screen = ts.fake.screen;
  const int drawn = LitPixels(screen);
  ASSERT_NE(VisibleText(screen).find("Annapolis"), std::string::npos);
  for (int rows : {25, 43}) {
    ts.fake.keyboard.Press(ExtendedKey(65));
    RunFor(1);
    EXPECT_EQ(screen.TextRows(), rows);
    EXPECT_EQ(Left(st.core.DisplayMode, 3), " MP");
    EXPECT_GT(LitPixels(screen), drawn / 2) << rows;
    EXPECT_NE(VisibleText(screen).find("Annapolis"), std::string::npos) << rows;
  }
}

}  // namespace
}  // namespace tavro::test
