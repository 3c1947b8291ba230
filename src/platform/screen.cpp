#include "platform/screen.h"

#include <algorithm>
#include <cmath>

#include "platform/error.h"

namespace tavro {

Screen::Screen() {
  for (auto& p : pages_) p.assign(static_cast<size_t>(kWidth) * 350, 0);
  for (auto& c : cells_) c.assign(static_cast<size_t>(kColumns) * 43, Cell{});
}

void Screen::SetMode(int mode) {
  if (std::find(refused_modes_.begin(), refused_modes_.end(), mode) != refused_modes_.end() ||
      (mode != 9 && mode != 8 && mode != 2))
    throw PlatformError(errc::kIllegalCall, "screen mode");
  mode_ = mode;
  height_ = mode == 9 ? 350 : 200;
  for (auto& p : pages_) p.assign(static_cast<size_t>(kWidth) * height_, 0);
  Touch();
}

void Screen::RefuseModes(std::vector<int> modes, bool refuse_43_rows, bool single_page) {
  refused_modes_ = std::move(modes);
  refuse_43_ = refuse_43_rows;
  single_page_ = single_page;
}

void Screen::SetTextRows(int rows) {
  if (rows != 25 && rows != 43) throw PlatformError(errc::kIllegalCall, "text rows");
  if (rows == 43 && (refuse_43_ || height_ < 350)) throw PlatformError(errc::kIllegalCall, "text rows");
  text_rows_ = rows;
  cell_height_ = (rows == 43 || height_ < 350) ? 8 : 14;
  for (auto& c : cells_) std::fill(c.begin(), c.end(), Cell{});
  Touch();
}

void Screen::SetPages(int active, int visual) {
  if (active < 0 || active > 1 || visual < 0 || visual > 1 || (single_page_ && (active || visual)))
    throw PlatformError(errc::kIllegalCall, "video page");
  active_ = active;
  visual_ = visual;
  Touch();
}

void Screen::CopyPage(int from, int to) {
  if (from < 0 || from > 1 || to < 0 || to > 1) return;
  pages_[to] = pages_[from];
  cells_[to] = cells_[from];
  Touch();
}

void Screen::Cls() {
  std::fill(pages_[active_].begin(), pages_[active_].end(), 0);
  std::fill(cells_[active_].begin(), cells_[active_].end(), Cell{});
  cursor_row_ = cursor_col_ = 1;
  Touch();
}

void Screen::PSet(int x, int y, int colour) {
  last_x_ = x;
  last_y_ = y;
  if (x < 0 || y < 0 || x >= kWidth || y >= height_) return;
  Row(y)[x] = static_cast<uint8_t>(colour & 15);
  Touch();
}

int Screen::Point(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= height_) return -1;
  return pages_[active_][static_cast<size_t>(y) * kWidth + x];
}

void Screen::Locate(int row, int col) {
  cursor_row_ = std::clamp(row, 1, text_rows_);
  cursor_col_ = std::clamp(col, 1, kColumns);
}

void Screen::SetColour(int foreground) { colour_ = foreground & 15; }

void Screen::Print(std::string_view text) {
  for (char ch : text) {
    if (ch == '\n') {
      cursor_col_ = 1;
      if (cursor_row_ < text_rows_) ++cursor_row_;
      continue;
    }
    Cell& cell = cells_[active_][static_cast<size_t>(cursor_row_ - 1) * kColumns + (cursor_col_ - 1)];
    cell.ch = ch;
    cell.colour = static_cast<uint8_t>(colour_);
    DrawGlyph(cursor_row_, cursor_col_, static_cast<unsigned char>(ch), colour_);
    if (++cursor_col_ > kColumns) {
      cursor_col_ = 1;
      if (cursor_row_ < text_rows_) ++cursor_row_;
    }
  }
  Touch();
}

void Screen::DrawGlyph(int, int, unsigned char, int) {}

std::string Screen::TextRowOfPage(int page, int row) const {
  std::string out;
  if (page < 0 || page > 1 || row < 1 || row > text_rows_) return std::string(kColumns, ' ');
  for (int c = 0; c < kColumns; ++c) out += cells_[page][static_cast<size_t>(row - 1) * kColumns + c].ch;
  return out;
}

std::string Screen::TextRow(int row) const { return TextRowOfPage(active_, row); }

std::string Screen::TextAt(int row, int col, int len) const {
  std::string r = TextRow(row);
  if (col < 1 || len <= 0 || col > kColumns) return {};
  return r.substr(static_cast<size_t>(col - 1), static_cast<size_t>(len));
}

int Screen::TextColourAt(int row, int col) const {
  if (row < 1 || row > text_rows_ || col < 1 || col > kColumns) return 0;
  return cells_[active_][static_cast<size_t>(row - 1) * kColumns + (col - 1)].colour;
}

}  // namespace tavro
