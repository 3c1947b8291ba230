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

// Text rows that differ, and pixels that differ in cells whose character
// stayed the same, over the whole page (prompt rows included); a page that
// keeps its list current may change the rows of its list.
struct PageChange {
  std::vector<int> rows;
  int pixels = 0;
};

PageChange Compare(const PageShot& a, const PageShot& b, int cell_height, bool live_list, int first_row = 1) {
  PageChange change;
  const int n = static_cast<int>(a.rows.size());
  for (int r = first_row; r <= n; ++r) {
    const std::string& ra = a.rows[static_cast<size_t>(r - 1)];
    const std::string& rb = b.rows[static_cast<size_t>(r - 1)];
    const bool list_row = r >= 6 && r <= n - 3;
    if (ra != rb && !(live_list && list_row)) change.rows.push_back(r);
    for (int c = 0; c < 80; ++c) {
      if (ra[static_cast<size_t>(c)] != rb[static_cast<size_t>(c)]) continue;
      for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < 8; ++x) {
          const size_t at = (static_cast<size_t>(r - 1) * cell_height + static_cast<size_t>(y)) * Screen::kWidth +
                            static_cast<size_t>(c * 8 + x);
          if (at < a.pixels.size() && a.pixels[at] != b.pixels[at]) ++change.pixels;
        }
    }
  }
  return change;
}

// New stations near the map centre, a status, an object and weather: more
// than enough for a channel load above the 30 % that is shown.
void FeedBusyChannel(DemoStation& ws) {
  ws.ts.fake.com[1].Feed(
      "Q3ABC>APRS,WIDE1-1:!3858.70N/07629.53W-PHG2360/hello\r"
      "Q3MOV>APRS:!3859.10N/07630.00W>moving\r"
      "Q3MOV>APRS:!3859.40N/07631.00W>moving on\r"
      "Q3OBJ>APRS:;BOAT     *241200z3857.00N/07628.00Ws sailing\r"
      "Q3WX>APRS:@241200z3858.00N/07627.00W_090/005g010t045\r"
      "Q3STA>APRS:>on the air\r"
      "Q3NEW>APRS:=3858.90N/07629.90W-new here\r"
      "Q3TWO>APRS:=3859.90N/07628.90W-and here\r");
}

bool MapShownMode(const std::string& mode) { return Left(mode, 3) == " MP" || mode == "OTHR"; }

enum class Live { kNone, kList, kScroll };

struct PageKeys {
  const char* name;
  std::vector<std::string> keys;
  Live live;  // the page keeps its list current, or scrolls like a terminal
};

std::string ShownRows(const Screen& s) {
  std::string text;
  for (int r = 1; r <= s.TextRows(); ++r) text += s.TextRowOfPage(s.VisualPage(), r) + "\n";
  return text;
}

// Every page, pager and help screen: what the receive chain and the channel
// load measurement draw stays off it, prompt rows included.
TEST_F(TextPageTest, DecodesAndLoadLeaveEveryPageAsDrawn) {
  const std::string f1 = ExtendedKey(59);
  const std::vector<PageKeys> pages = {
      {"positions", {"P"}, Live::kList},        {"heard", {"H"}, Live::kNone},
      {"digipeaters", {"D"}, Live::kNone},      {"traffic", {"T"}, Live::kNone},
      {"bulletins", {"B"}, Live::kNone},        {"raw packets", {"V", "\r"}, Live::kScroll},
      {"status", {"L", "S"}, Live::kList},      {"log", {"L", "L"}, Live::kList},
      {"resources", {"L", "R"}, Live::kNone},   {"telemetry", {"L", "T"}, Live::kNone},
      {"help", {f1, "H"}, Live::kNone},         {"new user", {f1, "N"}, Live::kNone},
      {"digi help", {f1, "D"}, Live::kNone},    {"title", {f1, "A", " "}, Live::kNone},
      {"symbols", {f1, "S"}, Live::kNone},      {"readme list", {f1, "F", "E", "N", "D", "\r"}, Live::kNone},
      {"selected stations", {"P", "J", "A"}, Live::kNone},
  };
  for (const PageKeys& page : pages) {
    SCOPED_TRACE(page.name);
    DemoStation ws;
    ws.StartUp();
    for (const std::string& k : page.keys) ws.ts.fake.keyboard.Press(k);
    ws.RunFor(2);
    ASSERT_FALSE(MapShownMode(ws.st.core.DisplayMode)) << ws.st.core.DisplayMode;
    const Screen& screen = ws.ts.fake.screen;
    const PageShot before = Shoot(screen);
    FeedBusyChannel(ws);
    ws.RunFor(40);  // past a load measurement (every 15 s)
    ASSERT_GE(ws.st.table.StationCount, 5);
    const PageShot after = Shoot(screen);
    EXPECT_EQ(after.page, before.page);
    const int rows = screen.TextRows();
    // The raw-packet page scrolls every row above its bottom one: there the
    // rows may only hold received lines and its own heading.
    const bool scrolls = page.live == Live::kScroll;
    if (scrolls) {
      for (int r = 1; r < rows; ++r) {
        const std::string row = RTrim(after.rows[static_cast<size_t>(r - 1)]);
        EXPECT_TRUE(row.empty() || row.find(">") != std::string::npos || row.find("***") != std::string::npos) << r << ": " << row;
      }
    }
    const PageChange change =
        Compare(before, after, screen.CellHeight(), page.live == Live::kList, scrolls ? rows : 1);
    EXPECT_TRUE(change.rows.empty()) << "first changed row " << change.rows.front() << "\n" << ShownRows(screen);
    EXPECT_EQ(change.pixels, 0) << ShownRows(screen);
    EXPECT_EQ(ShownRows(screen).find("Channel Load"), std::string::npos);
  }
}

// The same traffic on the map shows the load box: the page test above
// would see it if it were drawn there.
TEST_F(TextPageTest, BusyChannelShowsItsLoadOnTheMap) {
  StartUp();
  RunFor(2);
  ASSERT_TRUE(MapShownMode(st.core.DisplayMode));
  FeedBusyChannel(*this);
  RunFor(40);
  EXPECT_NE(ShownRows(ts.fake.screen).find(" Channel Load"), std::string::npos);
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
