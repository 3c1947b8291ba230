// Pins the exact pixels of the drawing code: symbols of every code, turned
// and in every colour, placed over each other and cut by the page edges;
// lines of every slope and style; random draw strings; text in every cell
// size; a plotted station table with labels. Each scene is folded into one
// hash of the page and its text cells, recorded from the plain per-pixel
// drawing code, so any faster path has to give the very same screen.
// A deliberate change of a picture re-records the hash the failure prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "core/text.h"
#include "map/cursor.h"
#include "map/map_labels.h"
#include "map/plot_station.h"
#include "map/symbol_draw.h"
#include "map/symbols.h"
#include "plot_test_support.h"

namespace tavro {
namespace {

class Fnv {
 public:
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xFF;
      h_ *= 0x100000001B3ULL;
    }
  }
  // The active page: pixels, text cells and colours, and the pen state.
  void AddScreen(const Screen& s) {
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < Screen::kWidth; x += 8) {
        uint64_t v = 0;
        for (int b = 0; b < 8; ++b) v = v << 8 | static_cast<uint64_t>(s.Point(x + b, y));
        Add(v);
      }
    for (int row = 1; row <= s.TextRows(); ++row) {
      const std::string text = s.TextRow(row);
      for (int col = 1; col <= Screen::kColumns; ++col)
        Add(static_cast<unsigned char>(text[col - 1]) | static_cast<uint64_t>(s.TextColourAt(row, col)) << 8);
    }
    Add(static_cast<uint64_t>(s.LastX()) << 32 ^ static_cast<uint32_t>(s.LastY()));
    Add(static_cast<uint64_t>(s.DrawColour()) << 32 | static_cast<uint32_t>(s.CursorRow() * 100 + s.CursorCol()));
  }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 0xCBF29CE484222325ULL;
};

struct PaintGoldenTest : ::testing::Test, test::PlotFixture {
  PaintGoldenTest() { LoadOverlayGlyphs(st); }
  void UseMode(int mode, int rows) {
    s.SetMode(mode);
    if (rows == 43) s.SetTextRows(43);
    st.core.ScreenMode = mode;
    st.core.TextRows = rows;
    st.core.RowHeight = s.CellHeight();
    st.core.VerticalScale = s.Height() / 350.0;
  }
};

// Every table (primary, alternate, two overlays) and every symbol
// character, at several courses, colours and map ranges, on a grid that
// runs past all four edges so pictures overlap and are cut.
uint64_t SymbolScene(PaintGoldenTest& f) {
  Fnv hash;
  const char tables[] = {'/', '\\', '7', 'K'};
  const double courses[] = {0, 33, 90, 181.5, 359, -20};
  const int colours[] = {15, 8, 14, 9, 1, 12, 0, 5, 4, 10, 11, 2, 3, 6, 7, 13};
  const double ranges[] = {16, 128, 0.5};
  int i = 0;
  for (char table : tables)
    for (int sym = 32; sym <= 126; ++sym)
      for (int k = 0; k < 3; ++k, ++i) {
        f.st.map.MapRange = ranges[(i / 7) % 3];
        const std::string code{table, static_cast<char>(sym)};
        const int x = -12 + (i % 17) * 41, y = -12 + ((i / 17) % 10) * 39;
        DrawSymbol(f.st, code, courses[i % 6], x + 30, y - 20, x, y, colours[i % 16], i % 5 ? "" : "obj");
        if (i % 170 == 169) {
          hash.AddScreen(f.s);
          f.s.Cls();
        }
      }
  hash.AddScreen(f.s);
  return hash.Value();
}

TEST_F(PaintGoldenTest, SymbolsOfEveryCodeInTheColourModes) {
  UseMode(9, 43);
  EXPECT_EQ(SymbolScene(*this), 1897048614413986015u) << "mode 9";
  UseMode(8, 25);
  EXPECT_EQ(SymbolScene(*this), 2028561344887040404u) << "mode 8";
  UseMode(2, 25);
  EXPECT_EQ(SymbolScene(*this), 662982175826184752u) << "mode 2";
}

TEST_F(PaintGoldenTest, LinesOfEverySlopeStyleAndLength) {
  Fnv hash;
  const int centres[][2] = {{320, 175}, {0, 0}, {639, 349}, {-30, 100}, {700, 400}, {5, 347}};
  const double radii[] = {0, 1, 2, 7, 60, 900, 6000, 1e6};
  const uint16_t styles[] = {0xFFFF, 0xF0F0, 0x8001, 0x1234, 0};
  int n = 0;
  for (const auto& c : centres) {
    for (int deg = 0; deg < 360; deg += 7)
      for (double r : radii) {
        const double a = deg * 3.141592653589793 / 180;
        const int x = c[0] + static_cast<int>(std::lround(r * std::cos(a)));
        const int y = c[1] + static_cast<int>(std::lround(r * std::sin(a)));
        s.Line(c[0], c[1], x, y, 1 + n % 15, styles[n % 5]);
        ++n;
      }
    for (int k = 0; k < 12; ++k)
      s.Box(c[0] - 3 * k, c[1] - 5 * k, c[0] + 40 * k - 200, c[1] + 11 * k, k, styles[k % 5]);
    hash.AddScreen(s);
    s.Cls();
  }
  EXPECT_EQ(hash.Value(), 17863864870810643424u);
}

// Strings of the draw language's letters, numbers and separators in random
// order, from pen points on and off the page, in every mode.
TEST_F(PaintGoldenTest, RandomDrawStrings) {
  static constexpr std::string_view kAlphabet = "UDLREFGHMBNCTASPudlrefghmbncp0123456789,,;;+-. \t";
  std::mt19937 rnd(5);
  Fnv hash;
  for (int mode : {9, 8, 2}) {
    UseMode(mode, 25);
    for (int k = 0; k < 600; ++k) {
      std::string text;
      const int len = 1 + static_cast<int>(rnd() % 40);
      for (int i = 0; i < len; ++i) text += kAlphabet[rnd() % kAlphabet.size()];
      if (k % 3 == 0) text = "S" + std::to_string(rnd() % 12) + "TA" + std::to_string(static_cast<int>(rnd() % 400) - 200) + text;
      s.SetLastPoint(static_cast<int>(rnd() % 760) - 60, static_cast<int>(rnd() % 470) - 60);
      s.Draw(text);
      if (k % 50 == 49) {
        hash.AddScreen(s);
        s.Cls();
      }
    }
    s.Draw("S4TA0");
  }
  EXPECT_EQ(hash.Value(), 6657473678257233871u);
}

TEST_F(PaintGoldenTest, TextInEveryCellSizeWrapAndScroll) {
  Fnv hash;
  std::string all;
  for (int ch = 0; ch < 256; ++ch) all += static_cast<char>(ch == '\n' ? 'x' : ch);
  for (int mode : {9, 8, 2})
    for (int rows : {25, 43}) {
      if (rows == 43 && mode != 9) continue;
      UseMode(mode, rows);
      s.Line(0, 0, 639, s.Height() - 1, 12);
      for (int k = 0; k < 7; ++k) {
        s.Locate(1 + 3 * k, 1 + 11 * k);
        s.SetColour(k * 5);
        s.Print(all);
      }
      s.Locate(rows, 75);
      s.Print("end of screen");
      s.Print("\nmore\n");
      s.Locate(rows, 80);
      s.Print("Z");
      hash.AddScreen(s);
      s.Locate(rows, 80);
      s.Print("ZY\n");
      hash.AddScreen(s);
    }
  EXPECT_EQ(hash.Value(), 4351934729892921841u);
}

// A busy table of mixed stations plotted twice over itself, with labels,
// headings and symbol labels cut at the edges.
TEST_F(PaintGoldenTest, PlottedStationsAndLabels) {
  Fnv hash;
  View(38.98, 76.48, 64);
  st.map.CallsOn = 1;
  st.map.HeadingsOn = 1;
  std::mt19937 rnd(11);
  std::uniform_real_distribution<double> lat(38.2, 39.7), lon(75.4, 77.6);
  const char* symbols[] = {"/-", "/>", "/_", "/#", "/k", "\\#", "/[", "/y", "/W", "/A", "\\j", "/O", "2a", "\\K"};
  for (int i = 1; i <= 300; ++i) {
    const std::string sym = symbols[i % 14];
    std::string row = Fit("N" + std::to_string(i) + "ABC", 9) + " @231155z" + FormatPosition(lat(rnd), lon(rnd));
    SetChar(row, 27, sym[0]);
    row += sym[1];
    row += sym[1] == '_' ? "090/005g010t045r000" : (i % 3 ? "123/045 on the road" : "PHG5130 fixed");
    st.table.StationLine[i] = Fit(row, 80);
  }
  st.table.StationCount = 300;
  PlotAllStations(st);
  hash.AddScreen(s);
  PlotAllStations(st);
  hash.AddScreen(s);
  const char* labels[] = {"$-3Town", "#\\k9Depot", "Plain", "$>ALong label here", "#2a1X"};
  int i = 0;
  for (double x : {-5.0, 3.0, 40.0, 320.0, 600.0, 637.0, 700.0})
    for (double y : {-3.0, 2.0, 9.0, 175.0, 320.0, 348.0}) {
      DrawMapLabel(st, x, y, labels[i % 5], i % 2, 1 + i % 15);
      ++i;
    }
  hash.AddScreen(s);
  EXPECT_EQ(hash.Value(), 16919474537818894887u);
}

}  // namespace
}  // namespace tavro
