// Modes, pages, pixels, text cells and image blocks of the framebuffer.
// Shapes are in screen_shapes.cpp, the draw-string language in
// screen_draw.cpp, the PNG output in png_writer.cpp.
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/error.h"
#include "platform/font.h"

namespace tavro {

namespace {

constexpr uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

bool ValidPage(int page) { return page == 0 || page == 1; }

// Each glyph row byte as its eight pixels, 0xFF where the bit is set
// (bit 7 leftmost).
struct RowBytes {
  uint8_t bytes[256][8];
  // Built at compile time, so DrawGlyph can expand a glyph row by one table lookup. For 0x81 the
  // first and last bytes are 0xFF and the six between are 0.
  constexpr RowBytes() : bytes{} {
    for (int v = 0; v < 256; ++v)
      for (int b = 0; b < 8; ++b) bytes[v][b] = (v & (0x80 >> b)) ? 0xFF : 0;
  }
};
constexpr RowBytes kRowBytes;

}  // namespace

Screen::Screen() {
  ClearPages();
}

// Pages are sized from height_, so a caller changing the mode must set it first. The cells get 43
// rows whatever text_rows_ is, which keeps the cell indexing the same for both row counts.
void Screen::ClearPages() {
  for (auto& p : pages_) p.assign(static_cast<size_t>(kWidth) * height_, 0);
  for (auto& c : cells_) c.assign(static_cast<size_t>(kColumns) * 43, Cell{});
  cursor_row_ = cursor_col_ = 1;
  wrap_pending_ = false;
  Touch();
}

// The check comes before any assignment, so a refused mode leaves the screen as it was. The text
// colour and the Draw angle, scale and colour outlive a mode change.
void Screen::SetMode(int mode) {
  if (std::find(refused_modes_.begin(), refused_modes_.end(), mode) != refused_modes_.end() ||
      (mode != 9 && mode != 8 && mode != 2))
    throw PlatformError(errc::kIllegalCall, "screen mode");
  mode_ = mode;
  height_ = mode == 9 ? 350 : 200;
  text_rows_ = 25;
  cell_height_ = mode == 9 ? 14 : 8;
  active_ = visual_ = 0;
  background_ = 0;
  last_x_ = kWidth / 2;
  last_y_ = height_ / 2;
  ClearPages();
}

void Screen::RefuseModes(std::vector<int> modes, bool refuse_43_rows, bool single_page) {
  refused_modes_ = std::move(modes);
  refuse_43_ = refuse_43_rows;
  single_page_ = single_page;
}

void Screen::SetTextRows(int rows) {
  if (rows != 25 && rows != 43) throw PlatformError(errc::kIllegalCall, "text rows");
  // 43 rows of 8 lines need 344 lines, which a 200-line page does not have.
  if (rows == 43 && (refuse_43_ || height_ < 350)) throw PlatformError(errc::kIllegalCall, "text rows");
  text_rows_ = rows;
  cell_height_ = (rows == 43 || height_ < 350) ? 8 : 14;
  ClearPages();
}

void Screen::SetPages(int active, int visual) {
  if (!ValidPage(active) || !ValidPage(visual) || ((single_page_ || mode_ == 2) && (active || visual)))
    throw PlatformError(errc::kIllegalCall, "video page");
  active_ = active;
  visual_ = visual;
  Touch();
}

// Unlike SetPages, a bad page number is ignored here without an exception.
void Screen::CopyPage(int from, int to) {
  if (!ValidPage(from) || !ValidPage(to) || from == to) return;
  pages_[to] = pages_[from];
  cells_[to] = cells_[from];
  Touch();
}

// The pen and text cursor are shared by both pages, so clearing the active page resets them for
// the other one too.
void Screen::Cls() {
  last_x_ = kWidth / 2;
  last_y_ = height_ / 2;
  std::fill(pages_[active_].begin(), pages_[active_].end(), 0);
  std::fill(cells_[active_].begin(), cells_[active_].end(), Cell{});
  cursor_row_ = cursor_col_ = 1;
  wrap_pending_ = false;
  Touch();
}

// The pen moves even when the point is off the page; only the pixel is clipped.
void Screen::PSet(int x, int y, int colour) {
  last_x_ = x;
  last_y_ = y;
  Plot(x, y, Ink(colour));
  Touch();
}

int Screen::Point(int x, int y) const {
  if (!OnPage(x, y)) return -1;
  return pages_[active_][static_cast<size_t>(y) * kWidth + x];
}

void Screen::SetLastPoint(int x, int y) {
  last_x_ = x;
  last_y_ = y;
}

// Gives about 0.729 for 350 lines (4 / 3 * 350 / 640) and 0.417 for 200.
double Screen::DefaultAspect() const { return 4.0 / 3.0 * height_ / kWidth; }

Image Screen::Get(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  Image img;
  // The size is capped at one page, so far-off corners cannot demand a huge buffer. The block
  // starts at the smaller corner: x from -10 to 700 gives 640 columns, -10 to 629.
  img.width = static_cast<int>(std::min<long>(static_cast<long>(x2) - x1 + 1, kWidth));
  img.height = static_cast<int>(std::min<long>(static_cast<long>(y2) - y1 + 1, height_));
  img.pixels.reserve(static_cast<size_t>(img.width) * img.height);
  for (long j = 0; j < img.height; ++j)
    for (long i = 0; i < img.width; ++i) img.pixels.push_back(PixelOrBlack(x1 + i, y1 + j));
  return img;
}

void Screen::PutXor(int x, int y, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return;
  const uint8_t mask = mode_ == 2 ? 1 : 15;
  for (long j = 0; j < image.height; ++j) {
    for (long i = 0; i < image.width; ++i) {
      const long px = x + i, py = y + j;
      if (px < 0 || py < 0 || px >= kWidth || py >= height_) continue;
      uint8_t& p = Row(static_cast<int>(py))[px];
      // The mask keeps the result a valid index for the mode, 0 or 1 in mode 2. With image pixel
      // 15, a 5 turns into 10 and a second pass turns it back into 5.
      p = static_cast<uint8_t>((p ^ image.pixels[static_cast<size_t>(j) * image.width + i]) & mask);
    }
  }
  Touch();
}

void Screen::Locate(int row, int col) {
  cursor_row_ = std::clamp(row, 1, text_rows_);
  cursor_col_ = std::clamp(col, 1, kColumns);
  wrap_pending_ = false;
}

void Screen::SetColour(int foreground) { colour_ = foreground & 15; }

void Screen::SetBackground(int colour) {
  background_ = colour & 15;
  Touch();
}

void Screen::Print(std::string_view text) {
  for (char ch : text) {
    if (ch == '\n') {
      // A pending wrap and the line end share one scroll: 80 characters on the last row and "\n"
      // scroll once. Higher up the wrap has already happened, so 80 characters on row 10 and "\n"
      // end on row 12.
      if (wrap_pending_) {
        wrap_pending_ = false;
        ScrollText();
      } else {
        NextRow();
      }
      cursor_col_ = 1;
    } else {
      PutChar(static_cast<unsigned char>(ch));
    }
  }
  Touch();
}

void Screen::PutChar(unsigned char ch) {
  // The scroll put off by the last cell happens now, before the new character is stored. Locate,
  // Cls and ClearPages cancel it instead.
  if (wrap_pending_) {
    wrap_pending_ = false;
    ScrollText();
    cursor_col_ = 1;
  }
  Cell& cell = CellAt(active_, cursor_row_, cursor_col_);
  cell.ch = static_cast<char>(ch);
  cell.colour = static_cast<uint8_t>(colour_);
  DrawGlyph(cursor_row_, cursor_col_, ch, colour_);
  if (cursor_col_ < kColumns) {
    ++cursor_col_;
  } else if (cursor_row_ < text_rows_) {
    cursor_col_ = 1;
    ++cursor_row_;
  } else {
    // The last cell of the screen: scroll only when more text follows.
    wrap_pending_ = true;
  }
}

void Screen::NextRow() {
  if (cursor_row_ < text_rows_)
    ++cursor_row_;
  else
    ScrollText();
}

// Moves pixels and cells together, so the text shadow keeps matching the page; graphics inside the
// text area move along. With 43 rows the area is 344 lines, and the bottom 6 of 350 stay put.
void Screen::ScrollText() {
  auto& page = pages_[active_];
  size_t row_bytes = static_cast<size_t>(kWidth) * cell_height_;
  size_t area = row_bytes * text_rows_;
  // The ranges overlap, which std::copy allows because the destination starts before the source.
  std::copy(page.begin() + row_bytes, page.begin() + area, page.begin());
  std::fill(page.begin() + (area - row_bytes), page.begin() + area, 0);
  auto& cells = cells_[active_];
  size_t cols = kColumns;
  std::copy(cells.begin() + cols, cells.begin() + cols * text_rows_, cells.begin());
  std::fill(cells.begin() + cols * (text_rows_ - 1), cells.begin() + cols * text_rows_, Cell{});
  Touch();
}

// Writes all eight pixels of each glyph row, so unset bits blank the graphics beneath to 0. The
// column is not checked: it must be 1 to 80, as the cursor keeps it.
void Screen::DrawGlyph(int row, int col, unsigned char ch, int colour) {
  const uint8_t* rows = font::Glyph(cell_height_, ch);
  // The ink in all eight bytes, masked by each row's pixels at once.
  uint64_t ink = 0;
  std::memset(&ink, Ink(colour), sizeof ink);
  const int y0 = (row - 1) * cell_height_;
  // Locals: the byte stores below could otherwise alias the members.
  const int count = std::min(cell_height_, height_ - y0);
  if (count <= 0) return;
  uint8_t* out = Row(y0) + (col - 1) * 8;
  for (int r = 0; r < count; ++r, out += kWidth) {
    uint64_t pixels;
    // Copying eight bytes in and out by memcpy keeps the pixels in order on either endianness and
    // needs no alignment.
    std::memcpy(&pixels, kRowBytes.bytes[rows[r]], sizeof pixels);
    pixels &= ink;
    std::memcpy(out, &pixels, sizeof pixels);
  }
}

// The result has 80 characters in every case; a bad page or row reads as blanks.
std::string Screen::TextRowOfPage(int page, int row) const {
  std::string out;
  if (!ValidPage(page) || row < 1 || row > text_rows_) return std::string(kColumns, ' ');
  for (int c = 0; c < kColumns; ++c) out += cells_[page][static_cast<size_t>(row - 1) * kColumns + c].ch;
  return out;
}

std::string Screen::TextRow(int row) const { return TextRowOfPage(active_, row); }

std::string Screen::TextAt(int row, int col, int len) const {
  std::string r = TextRow(row);
  // Must precede substr, which throws for a start past the end. A length that runs over is cut:
  // column 78 with length 10 gives 3 characters.
  if (col < 1 || len <= 0 || col > kColumns) return {};
  return r.substr(static_cast<size_t>(col - 1), static_cast<size_t>(len));
}

// Outside the text area this gives 0, while a cell never printed on gives the Cell default, 7.
int Screen::TextColourAt(int row, int col) const {
  if (row < 1 || row > text_rows_ || col < 1 || col > kColumns) return 0;
  return cells_[active_][static_cast<size_t>(row - 1) * kColumns + (col - 1)].colour;
}

// The background is swapped in only here: pixels stay 0 in the page, which is why SetBackground
// must call Touch although no pixel changes. With background 1, index 0 shows as 0x0000AA. Mode 2
// ignores the background.
uint32_t Screen::PaletteRgb(int colour) const {
  if (mode_ == 2) return colour & 15 ? 0xFFFFFF : 0x000000;
  return kPalette[(colour & 15) == 0 ? background_ : colour & 15];
}

}  // namespace tavro
