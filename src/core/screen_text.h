// Text and boxes the core puts on the screen itself (notices of the table,
// the error trap's marks and boxes), in text-row geometry.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

class Screen;
struct Station;

// Text at a text row and column in a colour, cut at the right edge; rows
// off the screen are skipped and the print colour is restored.
void WriteAt(Station& st, int row, int col, std::string_view text, int colour);
// Top and bottom pixel of a text row.
int TextRowTop(const Station& st, int row);
int TextRowBottom(const Station& st, int row);
// A map or a page that does not take the whole screen is showing.
bool MapShown(const Station& st);
// A notice in the notice field of the top line, suppressed while dozing and
// while a full-screen page is shown; a notice longer than the field wraps
// at a blank onto the rows below, in the field's columns (at most three
// rows), so that it never runs into the clock or the status box.
void ShowNotice(Station& st, const std::string& text, int colour);
void ClearNotice(Station& st);

// Draws on the visible page while it lives, then gives the drawing page
// back (marks and boxes must be seen even while the map is drawn hidden).
class OnVisiblePage {
 public:
  explicit OnVisiblePage(Station& st);
  ~OnVisiblePage();
  OnVisiblePage(const OnVisiblePage&) = delete;
  OnVisiblePage& operator=(const OnVisiblePage&) = delete;

 private:
  Screen* screen_;
  int active_ = 0;
};

// With two pages the map is kept on page 1 (text pages use page 0).
constexpr int kMapPage = 1;

// Draws on the page that holds the map while it lives: the visible page
// while the map is shown, else the hidden page 1 with two pages. Gives the
// drawing page back.
class OnMapPage {
 public:
  explicit OnMapPage(Station& st);
  ~OnMapPage();
  OnMapPage(const OnMapPage&) = delete;
  OnMapPage& operator=(const OnMapPage&) = delete;

 private:
  Screen* screen_;
  int active_ = 0;
};

// A map is there to draw on: shown, or kept on the hidden page.
bool MapPageAvailable(const Station& st);

// Clears the screen for a text page: with two pages the page is drawn on
// page 0, so the map stays drawn on the other page.
void ClearForTextPage(Station& st);

}  // namespace tavro
