// The drawing state of one symbol, shared by the stages of DrawSymbol.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;
class Screen;

struct SymbolJob {
  SymbolJob(Station& station, std::string_view code, double course, int x2, int y2, int x, int y,
            int colour, std::string_view kind);

  Station& st;
  Screen& screen;
  char table = '/';
  char sym = ' ';
  bool primary = false;
  bool alternate = false;
  int x = 0, y = 0;  // reference point
  int c = 0;         // symbol colour; some pictures change it
  int x2 = 0, y2 = 0;
  std::string_view kind;
  int g = -1;        // overlay glyph index
  // Accent and prefix commands: N own colour, R red, W white, Y yellow,
  // T rotation, O overlay text colour (ends in "b"). Literals, or the
  // job's own text for T.
  std::string_view N, R, W, Y, T, O;

  bool Is(std::string_view code) const { return code.size() == 2 && code[0] == table && code[1] == sym; }
  // One draw string made of the parts, from the pen position.
  void Draw(std::string_view a, std::string_view b = {}, std::string_view c3 = {},
            std::string_view d = {});
  // Circle or arc around (x + dx, y + dy) in a colour (-1: the current
  // drawing colour); the pen ends at its centre.
  void Circle(double r, double dx, double dy, int colour, double a = 0, double b = 0,
              double aspect = -1);
  void Fill(double dx, double dy, int fill, int border);
  void Fill(double dx, double dy) { Fill(dx, dy, c, c); }
  void FilledBox(int x1, int y1, int x2b, int y2b, int colour);
  void PenTo(int px, int py);
  void SetDrawColour(int colour);
  // Glyph g, after the prefix text (empty: in the current drawing colour).
  void Glyph(int glyph, std::string_view prefix);

  SymbolJob(const SymbolJob&) = delete;
  SymbolJob& operator=(const SymbolJob&) = delete;

 private:
  char turn_[8] = {};     // the text of T
  char buffer_[192] = {};  // the parts of one Draw, joined
};

// Stage of the character rows; returns nothing, draws the first matching row.
void DrawCharacterRow(SymbolJob& j);

}  // namespace tavro
