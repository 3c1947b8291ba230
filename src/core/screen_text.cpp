/*
 * Writes text and notices to the station's screen and chooses the page drawn on. A notice is
 * wrapped into rows, goes out through WriteAt, and leaves its row count in the station for the
 * next notice. The two page guards redirect drawing in their constructor and restore it in their
 * destructor.
 */
#include "core/screen_text.h"

#include <algorithm>
#include <vector>

#include "core/station.h"
#include "core/text.h"

namespace tavro {

int TextRowTop(const Station& st, int row) { return (row - 1) * st.platform.screen->CellHeight(); }

int TextRowBottom(const Station& st, int row) { return row * st.platform.screen->CellHeight() - 1; }

void WriteAt(Station& st, int row, int col, std::string_view text, int colour) {
  Screen* s = st.platform.screen;
  if (!s || row < 1 || row > s->TextRows() || col > Screen::kColumns || text.empty()) return;
  // Text that starts left of the screen loses its first characters.
  if (col < 1) {
    // Column -2 drops three characters; the minimum keeps substr from throwing when the text is
    // shorter than that.
    text = text.substr(std::min(text.size(), static_cast<size_t>(1 - col)));
    col = 1;
  }
  const int keep = s->Colour();
  s->Locate(row, col);
  s->SetColour(colour);
  s->Print(Left(text, Screen::kColumns - col + 1));
  s->SetColour(keep);
}

bool MapShown(const Station& st) {
  const std::string& m = st.core.DisplayMode;
  return Left(m, 3) == " MP" || m == "OTHR";
}

namespace {

constexpr int kNoticeCol = 12;
constexpr size_t kNoticeWidth = 43;
constexpr size_t kNoticeMaxRows = 3;

// The rows of a notice: cut at the last blank that lets a row fit the
// field (anywhere when there is none), the blank itself dropped.
std::vector<std::string> NoticeRows(std::string text) {
  std::vector<std::string> rows;
  while (text.size() > kNoticeWidth && rows.size() + 1 < kNoticeMaxRows) {
    // Searching from index 43 lets a blank just after 43 characters count, so a row can be full. A
    // blank at index 0 is refused, as it would give an empty row.
    size_t cut = text.rfind(' ', kNoticeWidth);
    const bool at_blank = cut != std::string::npos && cut > 0;
    if (!at_blank) cut = kNoticeWidth;
    rows.push_back(text.substr(0, cut));
    text.erase(0, at_blank ? cut + 1 : cut);
  }
  rows.push_back(text);
  return rows;
}

}  // namespace

void ShowNotice(Station& st, const std::string& text, int colour) {
  if (st.core.Dozing || !MapShown(st) || !st.platform.screen) return;
  const std::vector<std::string> rows = NoticeRows(text);
  const int used = static_cast<int>(rows.size());
  // After a three-row notice, a one-row notice still writes rows 2 and 3, from empty strings, to
  // remove the old text.
  for (int r = 1; r <= std::max(used, st.core.NoticeRows); ++r) {
    const std::string& shown = r <= used ? rows[static_cast<size_t>(r - 1)] : std::string();
    WriteAt(st, r, kNoticeCol, Fit(shown, static_cast<int>(kNoticeWidth)), colour);
  }
  st.core.NoticeRows = used;
  const int y = TextRowBottom(st, used);
  // Pixels 88 to 431 span the field's 43 columns at 8 pixels each.
  st.platform.screen->Line(11 * 8, y, 54 * 8 - 1, y, colour);
}

void ClearNotice(Station& st) { ShowNotice(st, "", 14); }

OnVisiblePage::OnVisiblePage(Station& st) : screen_(st.platform.screen) {
  if (!screen_) return;
  active_ = screen_->ActivePage();
  screen_->SetPages(screen_->VisualPage(), screen_->VisualPage());
}

OnVisiblePage::~OnVisiblePage() {
  // The visible page is read afresh, so a page flip made meanwhile is kept.
  if (screen_) screen_->SetPages(active_, screen_->VisualPage());
}

OnMapPage::OnMapPage(Station& st) : screen_(st.platform.screen) {
  if (!screen_) return;
  active_ = screen_->ActivePage();
  const bool shown = Left(st.core.DisplayMode, 3) == " MP";
  // OTHR does not count as the map here: with two pages it draws on page 1.
  const int page = shown || !st.core.TwoPages ? screen_->VisualPage() : kMapPage;
  screen_->SetPages(page, screen_->VisualPage());
}

OnMapPage::~OnMapPage() {
  if (screen_) screen_->SetPages(active_, screen_->VisualPage());
}

bool MapPageAvailable(const Station& st) { return Left(st.core.DisplayMode, 3) == " MP" || st.core.TwoPages; }

void ClearForTextPage(Station& st) {
  Screen* s = st.platform.screen;
  if (!s) return;
  // Comes before Cls so that page 0 is cleared, not the map's page.
  if (st.core.TwoPages) s->SetPages(0, 0);
  s->Cls();
}

}  // namespace tavro
