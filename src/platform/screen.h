// The display: two pages of 4-bit pixels with text cells over graphics.
//
// A software framebuffer shared by every backend; the SDL window and the
// headless PNG writer only present the visible page. Coordinates are pixels
// of the current mode; drawing outside the page is clipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row-major colour indices
};

class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kColumns = 80;

  Screen();

  // Graphics modes: 9 = 640 x 350 16 colours, 8 = 640 x 200 16 colours,
  // 2 = 640 x 200 two colours. A refused mode throws PlatformError(5).
  // Setting a mode clears both pages and gives 25 text rows, page 0, the
  // pen in the centre.
  // In mode 2 every colour but 0 is the one foreground colour (1).
  void SetMode(int mode);
  // Makes SetMode and SetTextRows refuse, to exercise the fallbacks.
  void RefuseModes(std::vector<int> modes, bool refuse_43_rows, bool single_page);
  int Mode() const { return mode_; }
  int Height() const { return height_; }

  // 43 rows of 8 x 8 cells or 25 rows of 8 x 14 (8 x 8 in the 200-line
  // modes). Refused rows throw PlatformError(5). Like a change of text
  // width on the PC, it clears both pages and homes the cursor.
  void SetTextRows(int rows);
  int TextRows() const { return text_rows_; }
  int CellHeight() const { return cell_height_; }

  // Pages 0 and 1; a missing second page throws PlatformError(5). The
  // two-colour mode has a single page.
  void SetPages(int active, int visual);
  int ActivePage() const { return active_; }
  int VisualPage() const { return visual_; }
  void CopyPage(int from, int to);

  // Clears the active page and its text cells; the pen goes to the centre.
  void Cls();

  void PSet(int x, int y, int colour);
  int Point(int x, int y) const;
  // Line with a 16-bit style pattern (bit 15 first), as the BASIC LINE.
  void Line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  void Box(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  // Circle or arc; angles in radians (negative: draw the radius too), aspect
  // is the vertical / horizontal ratio (negative: use the mode's default).
  void Circle(double x, double y, double radius, int colour, double start = 0,
              double end = 0, double aspect = -1);
  double DefaultAspect() const;
  // Fills from (x, y) outward until pixels of the border colour.
  void Paint(int x, int y, int fill, int border);
  // Turtle commands U D L R E F G H M B N C TA (and S scale, A angle,
  // P fill,border). Rotations keep shapes true on the 4:3 screen, so a
  // quarter turn scales by the pixel aspect. Unknown letters are skipped,
  // out-of-range angles and scales are ignored.
  void Draw(std::string_view commands);
  // The colour of Draw strings (their C command), kept between strings.
  void SetDrawColour(int colour) { draw_colour_ = colour & 15; }
  int DrawColour() const { return draw_colour_; }
  // The turn of Draw strings in degrees (their TA command), kept between
  // strings.
  void SetDrawAngle(double degrees) {
    draw_angle_ = degrees;
    Touch();
  }
  // The last point referenced by a drawing call (start point of Draw).
  void SetLastPoint(int x, int y);
  int LastX() const { return last_x_; }
  int LastY() const { return last_y_; }

  // The pixels of a rectangle (corners included); outside the page: 0.
  Image Get(int x1, int y1, int x2, int y2) const;
  // Places an image by exclusive-or; placing it twice restores the page.
  void PutXor(int x, int y, const Image& image);

  // Text cells (1-based rows and columns), code page 437, printed over the
  // graphics in the foreground colour on black.
  void Locate(int row, int col);
  void SetColour(int foreground);
  int Colour() const { return colour_; }
  // The colour shown for colour 0 (the screen's background), as the PC's
  // colour statement sets it in the 16-colour modes; 0 (black) by default.
  void SetBackground(int colour);
  int Background() const { return background_; }
  // Prints at the cursor and advances it; "\n" goes to column 1 of the next
  // row, scrolling the text rows when it passes the last one. Every other
  // byte is a glyph. Filling the last cell of the screen scrolls only when
  // more text follows, so the bottom row can be written to its end.
  void Print(std::string_view text);
  int CursorRow() const { return cursor_row_; }
  int CursorCol() const { return cursor_col_; }
  // Text shadow of the active page: what was printed at each cell.
  std::string TextRow(int row) const;
  std::string TextAt(int row, int col, int len) const;
  int TextColourAt(int row, int col) const;
  std::string TextRowOfPage(int page, int row) const;

  // Presentation: raw indices of a page and a counter bumped on every change.
  const std::vector<uint8_t>& PagePixels(int page) const { return pages_[page]; }
  uint64_t Version() const { return version_; }
  // RGB of one of the 16 colours (two colours in mode 2).
  uint32_t PaletteRgb(int colour) const;
  // Writes the visible page as PNG; false when the file cannot be written.
  bool WritePng(const std::string& path) const;

  // One command of a read draw string, its numbers read and checked.
  struct DrawStep {
    enum Kind : uint8_t { kMove, kTo, kColour, kAngle, kQuarterTurns, kScale, kPaint };
    Kind kind;
    bool blank, back;
    double a, b;
    // A move's a and b rounded: the move itself at scale 4 without a turn.
    long whole_a, whole_b;
  };
  // A read draw string. When it only moves and sets colours, it also keeps
  // the pixels it draws at scale 4 without a turn, relative to the pen, in
  // drawing order, so on the page it is replayed as a stamp.
  struct DrawProgram {
    std::vector<DrawStep> steps;
    bool stamp = false;
    struct Pixel {
      int32_t offset;  // dy * kWidth + dx
      uint8_t colour;  // 16: the colour the string started with
    };
    std::vector<Pixel> pixels;
    int left = 0, right = 0, top = 0, bottom = 0;  // ends of the drawn lines
    int end_x = 0, end_y = 0;                      // where the pen is left
    int end_colour = -1;                           // the last C, if any
  };

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct Cell {
    char ch = ' ';
    uint8_t colour = 7;
  };
  void DrawGlyph(int row, int col, unsigned char ch, int colour);
  void Touch() { ++version_; }
  uint8_t* Row(int y) { return &pages_[active_][static_cast<size_t>(y) * kWidth]; }
  // The stored value of a colour in the current mode.
  uint8_t Ink(int colour) const { return static_cast<uint8_t>(mode_ == 2 ? colour != 0 : colour & 15); }
  bool OnPage(int x, int y) const { return x >= 0 && y >= 0 && x < kWidth && y < height_; }
  uint8_t PixelOrBlack(long x, long y) const {
    return x >= 0 && y >= 0 && x < kWidth && y < height_ ? pages_[active_][static_cast<size_t>(y) * kWidth + x] : 0;
  }
  // Sets a pixel (already an ink) when on the page; no version bump.
  void Plot(int x, int y, uint8_t ink) {
    if (OnPage(x, y)) Row(y)[x] = ink;
  }
  void ClearPages();
  void PutChar(unsigned char ch);
  void NextRow();
  void ScrollText();
  Cell& CellAt(int page, int row, int col) {
    return cells_[page][static_cast<size_t>(row - 1) * kColumns + (col - 1)];
  }
  // Line core: returns the style mask for the next pixel, so box sides
  // continue the pattern.
  uint16_t LineSteps(long x1, long y1, long x2, long y2, uint8_t ink, uint16_t style, uint16_t mask);
  // A line whose far-off parts are cut away before stepping.
  void ClippedLine(long x1, long y1, long x2, long y2, uint8_t ink, uint16_t style);
  // An unstyled line with both ends on the page: no test per pixel.
  void SolidLineOnPage(long x1, long y1, long x2, long y2, uint8_t ink);
  void EllipsePoints(int cx, int cy, double rx, double ry, double start, double end, bool arc,
                     uint8_t ink);
  // Draw string steps: a move by units (scaled and turned), and a move to
  // a point; blank moves do not draw, back moves leave the pen in place.
  void DrawMove(double dx, double dy, bool blank, bool back);
  void DrawTo(long x, long y, bool blank, bool back);
  // The steps of a draw string, read once and kept.
  const DrawProgram& DrawSteps(std::string_view commands);
  // Replays a stamp when its lines all fall on the page; false otherwise.
  bool DrawStamp(const DrawProgram& program);
  // Nearest whole number, halves away from zero; a huge or undefined value
  // becomes a point far off the page.
  static constexpr long kFarPoint = 1L << 28;
  static long Round(double v) {
    constexpr double kFar = kFarPoint;
    if (!(v > -kFar && v < kFar)) return v < 0 ? -static_cast<long>(kFar) : static_cast<long>(kFar);
    return static_cast<long>(v < 0 ? v - 0.5 : v + 0.5);
  }

  int mode_ = 9;
  int height_ = 350;
  int text_rows_ = 25;
  int cell_height_ = 14;
  int active_ = 0;
  int visual_ = 0;
  int colour_ = 7;
  int background_ = 0;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  int last_x_ = 0;
  int last_y_ = 0;
  double draw_angle_ = 0;  // TA, degrees
  double draw_scale_ = 4;  // S, quarter pixels per unit
  int draw_colour_ = 15;
  // The turn of the last angle used, worked out once per angle.
  double turn_angle_ = 0, turn_cos_ = 1, turn_sin_ = 0;
  std::unordered_map<std::string, DrawProgram, TextHash, std::equal_to<>> draw_programs_;
  bool wrap_pending_ = false;  // 80th column of the last row printed
  uint64_t version_ = 0;
  std::vector<int> refused_modes_;
  bool refuse_43_ = false;
  bool single_page_ = false;
  // Pixels reached by the fill in progress: marked with the fill's number,
  // so a fill needs no clearing of the whole page.
  std::vector<uint16_t> paint_marks_;
  uint16_t paint_number_ = 0;
  std::vector<std::pair<int, int>> paint_stack_;  // kept between fills
  std::vector<uint8_t> pages_[2];
  std::vector<Cell> cells_[2];
};

}  // namespace tavro
