/*
 * Draws one map symbol from its two-character code, table first and symbol second. DrawSymbol sets
 * up a SymbolJob with the colours, turn and overlay glyph, then tries the stages in order: overlay
 * shapes, alternate-table pictures, whole codes, the character row and last the additions. The
 * first two stages end the search when they draw something. The stages share the job and the
 * screen's pen position, and some of them change its symbol, colour or prefix for the steps that
 * follow.
 */
#include "map/symbol_draw.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/station.h"
#include "core/text.h"
#include "map/area_object.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map/symbol_job.h"
#include "map/symbols.h"

namespace tavro {

namespace {


bool AnyOf(char c, std::string_view set) { return c != 0 && set.find(c) != std::string_view::npos; }

}  // namespace

SymbolJob::SymbolJob(Station& station, std::string_view code, double course, int px2, int py2,
                     int px, int py, int colour, std::string_view kind_text)
    : st(station), screen(*station.platform.screen), x(px), y(py), c(colour & 15), x2(px2),
      y2(py2), kind(kind_text) {
  // The mask on the colour keeps it within 0 to 15, so it can index the table of colour prefixes
  // below.
  table = CharAt(code, 1);
  sym = CharAt(code, 2);
  if (table == '/' && sym == 'T') sym = 'V';
  static constexpr std::string_view kColours[16] = {"c0", "c1", "c2",  "c3",  "c4",  "c5",  "c6",  "c7",
                                                     "c8", "c9", "c10", "c11", "c12", "c13", "c14", "c15"};
  N = kColours[c];
  if (c != 8) {
    R = "c12";
    W = c == 14 ? "c14" : "c15";
    Y = "c14";
  } else {
    // Colour 8 marks a faded symbol, so the accent colours turn to 8 as well and the whole picture
    // fades.
    R = W = Y = "c8";
  }
  if (table == '/') {
    int p = Instr("0123456789BDFIJ", std::string_view(&sym, 1));
    if (p > 0) {
      // A primary code with one of these characters becomes an overlay: "/5" turns into table "5"
      // with symbol "0", a circle holding the digit, and "/B" into table "B" with symbol "A". This
      // has to precede the primary and alternate flags.
      table = sym;
      sym = p <= 9 ? '0' : 'A';
    }
  }
  primary = table == '/';
  alternate = table == '\\';
  double turn = std::floor(-course);
  // The turn is the negated course, so 90 gives "TA-90". Courses outside 0 to 360, or not a
  // number, give no turn.
  if (!(turn <= 0 && turn >= -360)) turn = 0;
  turn_[0] = 'T';
  turn_[1] = 'A';
  const auto end = std::to_chars(turn_ + 2, turn_ + sizeof turn_, static_cast<int>(turn)).ptr;
  // T views the job's own turn_ array, so it is valid only while this job stays in place.
  T = std::string_view(turn_, static_cast<size_t>(end - turn_));
  g = OverlayGlyphIndex(table);
  if (Is("/&")) g = 17;
  O = "c0b";
  screen.SetDrawColour(0);
  // Resets the angle, so a turn left by an earlier symbol does not carry over.
  screen.SetDrawAngle(0);
  PenTo(x, y);
  SetDrawColour(c);
}

// Joins the parts so the screen gets a single string with the prefixes in front. The member buffer
// avoids an allocation; longer text falls back to a heap string.
void SymbolJob::Draw(std::string_view a, std::string_view b, std::string_view c3, std::string_view d) {
  const size_t total = a.size() + b.size() + c3.size() + d.size();
  if (total > sizeof buffer_) {
    std::string text;
    text.reserve(total);
    text.append(a).append(b).append(c3).append(d);
    screen.Draw(text);
    return;
  }
  char* out = buffer_;
  for (std::string_view part : {a, b, c3, d}) out = std::copy(part.begin(), part.end(), out);
  screen.Draw(std::string_view(buffer_, total));
}

// A negative colour means the current drawing colour. The pen ends at the circle's centre, where
// the next Draw starts.
void SymbolJob::Circle(double r, double dx, double dy, int colour, double a, double b, double aspect) {
  int ink = colour < 0 ? screen.DrawColour() : colour;
  screen.Circle(x + dx, y + dy, r, ink, a, b, aspect);
  PenTo(ScreenPixel(x + dx), ScreenPixel(y + dy));
}

// The offsets count from the symbol's centre, not from the pen, and the pen is left at the fill
// point.
void SymbolJob::Fill(double dx, double dy, int fill, int border) {
  int px = ScreenPixel(x + dx), py = ScreenPixel(y + dy);
  screen.Paint(px, py, fill, border);
  PenTo(px, py);
}

void SymbolJob::FilledBox(int x1, int y1, int x2b, int y2b, int colour) {
  screen.FillBox(x + x1, y + y1, x + x2b, y + y2b, colour);
  PenTo(x + x2b, y + y2b);
}

void SymbolJob::PenTo(int px, int py) { screen.SetLastPoint(px, py); }

void SymbolJob::SetDrawColour(int colour) { screen.SetDrawColour(colour); }

void SymbolJob::Glyph(int glyph, std::string_view prefix) {
  std::string_view text = OverlayGlyph(st, glyph);
  // Without a glyph the prefix is not sent either, so pen and colour stay as they were.
  if (text.empty()) return;
  Draw(prefix, text);
}

namespace {

// Stage A: overlay shapes carrying the overlay glyph. True when drawn.
bool DrawOverlayShape(SymbolJob& j) {
  bool shape = true;
  if (j.g == -1) {
    shape = false;
  } else {
    switch (j.sym) {
      case ')': j.Draw(j.N, "bd4l6u9r12d9l6bd2c12l8u13r16d13l8"); break;
      case '0': j.Circle(5, 0, 0, j.c, 0, 0, 0.75 / j.st.core.VerticalScale); break;
      case 'A':
      case 'i': j.Draw("d3l4u7r9d7l4"); break;
      case '>': j.Draw(j.T, "bd6l4u2lu2ru4lu2ruer6fdrd2ld4rd2ld2l4"); break;
      case 's': j.Draw(j.T, "bd7l3uhu2hu3eu2eue3f3dfd2fd3gd2gdl2"); break;
      case '^': j.Draw(j.T, "bd7l5e2uh2l4e6u2e3f3d2f6l4g2df2l6"); break;
      case '#': j.Draw("d2rg4lu4h4r4e4rf4r4g4d4lh5"); break;
      case 'v': j.Draw("d3l2g2lh2l1u7r12f4d3l1g2lh2l4"); break;
      case 'u': j.Draw("d3rg2lh2lg2lh2lu7r16d5r2u4r2f3d3l1g2lh2l5"); break;
      case 'n': j.Draw(j.T, "bd3l9e9f9l9"); break;
      case 'W':
      case '_':
        j.Circle(6, 0, 0, j.c);
        if (j.c == 9) j.O = "c15b";
        break;
      case 'a':
        j.Circle(10, 0, 0, 4);
        j.Fill(0, -1, j.c, 4);
        // Becoming "&" makes the test after the switch draw the diamond over the filled circle,
        // using the colour set on the next line.
        j.sym = '&';
        j.N = "c1bgb";
        j.c = 1;
        j.O = "c15b";
        break;
      case 'c':
        j.Circle(11, 0, 0, 1);
        j.Fill(0, -1, 1, 1);
        j.Draw(j.N, "bd4l9e9f9l9");
        j.O = "c4b";
        break;
      case 'z':
        j.Draw("c4be2r4d3l10u4g2e7f7h2d2");
        j.c = 4;
        break;
      case '/':
        j.Circle(6, 0, 0, 4);
        j.c = 4;
        j.O = "c15b";
        break;
      default: shape = false; break;
    }
  }
  // Outside the glyph test on purpose of order: "&" is drawn even when the table has no overlay
  // glyph.
  if (j.sym == '&') {
    j.Draw(j.N, "bl6E7F7G7H7br8");
    shape = true;
  }
  if (!shape) return false;
  // Clears the turn used for the shape, so the overlay glyph stands upright.
  j.Draw("TA0");
  j.Fill(0, -1);
  if (j.st.core.ScreenMode == 2) j.O = "c0b";
  j.PenTo(j.x + 1, j.y);
  if (j.g != -1) j.Glyph(j.g, j.O);
  return true;
}

// The pen ends 4 pixels right of the centre, where the extra strokes of "D" begin.
void DrawPairedCircles(SymbolJob& j) {
  j.Circle(3, -6, 0, j.c);
  j.Fill(-4, 0);
  j.Circle(3, 6, 0, j.c);
  j.Fill(4, 0);
}

// Radius and height build up from the same start whatever k0 is: from 1 there are six circles, the
// first with radius 2, and from 4 there are three, the first with radius 5.
void DrawTowerSteps(SymbolJob& j, int k0) {
  double a = 1, s = 2;
  for (int k = k0; k <= 6; ++k) {
    a += k;
    s += k - 1;
    j.Circle(s, 3 * k - 1, -a, j.c);
  }
}

void DrawSignPostFrame(SymbolJob& j) {
  if (!(j.st.map.MapRange < 32 || j.kind == "obj")) return;
  // Snaps the frame to the 8-pixel text grid so it lines up with characters written inside: x 100
  // becomes 104.
  int px = 8 * static_cast<int>(std::floor(j.x / 8.0 + 0.501));
  int py = 8 * static_cast<int>(std::floor(j.y / 8.0 + 0.501));
  j.PenTo(px, py);
  j.SetDrawColour(j.c);
  j.Draw("l2u16r28d16l14d8r3u8l14");
}

// Stage B: alternate-table pictures. True when the code has one.
bool DrawAlternatePicture(SymbolJob& j) {
  if (!j.alternate || !AnyOf(j.sym, "\"<gBCDbEFGHIJL:;[tfwlmd")) return false;
  switch (j.sym) {
    case '"':
    case 'D':
    case 'F':
      DrawPairedCircles(j);
      if (j.sym == 'D') j.Draw("r5d4g2l2bl12r2e2u4");
      if (j.sym == 'F') {
        j.Circle(6, -6, 0, j.c, 0, 3.2);
        j.Circle(6, 6, 0, j.c, 3.2, 0);
      }
      break;
    case 'I':
      j.Circle(3, 0, -6, j.c);
      j.Fill(0, -6);
      j.Draw("bd14m-6,-10r12m-6,10");
      break;
    case 'G': j.Draw("bu6nu3ne2nr4nf2nd3ng2nl4nh2bd14m-6,-10r12m-6,10"); break;
    case 'J': j.Draw("ne6f7u3g3r3"); break;
    case 'H': j.Draw("br6bu3m-12,+6l4h2u2e2r4m+12,+6r4e2u2h2l4"); break;
    case 'L':
      j.Draw("bl3m+2,-7u2r2d2l2r2m+2,7c10l7r8lbu8");
      j.Draw(j.Y, "f2bu6g2bl6h2bd6e2");
      break;
    case 'E': j.Draw("bd6bl6u10erf2re2rf2re2rf"); break;
    case 'b': j.Draw("d8u16f3l6e3d7br3h2l3g2df2r3f2dg2l3h2"); break;
    case 'd': {
      double range = j.st.map.MapRange;
      // The radius shrinks as the view widens, 256 at range 128, and is held at 32760 from range
      // 64 down.
      double s = range > 64 ? 32768 / range : 32760;
      j.Circle(s, 0.6 * s, -0.2 * s, j.c);
      break;
    }
    case 'B': j.Draw("d6u12f3l6e3d6l9r17h3d6e3"); break;
    case 'C':
      j.Circle(3, 0, 0, 12);
      j.Circle(6, 0, 0, 12);
      j.Fill(0, 3, 12, 12);
      j.Draw("bg2c15l4h2u2euhu2e2r3fr3er3f2d2gdfd2g2l2hl3");
      break;
    case ':': j.Draw("r4l8m+4,7m+4,-7bu3l8e4f4"); break;
    case ';': j.Draw("e2l2r5l2f2bl8u11m-4,7r8m-4,-7"); break;
    case '[': j.Draw("bl6u4d4e3f3u6d6br2r4l4u5m+4,-2be2d11l16u7m+16,-5"); break;
    case 'w':
      for (int i : {-10, 0, 10}) j.Circle(5, i, 0, j.c, 3.1, 0);
      for (int i : {-15, -5, 5, 15}) j.Circle(5, i, 5, j.c, 3.1, 0);
      break;
    case 'm': DrawSignPostFrame(j); break;
    case '<':
    case 'g':
      j.Draw("c12bm+3,+7m-7,-16r8g5");
      j.Fill(0, -6, j.c, 12);
      if (j.sym == 'g') {
        j.Draw("c12d2r6g5");
        j.Fill(2, -1, j.c, 12);
      }
      break;
    case 't':
    case 'f':
      if (j.sym == 'f') j.Draw("bl6u3r3l3u3r4br2r4l4d6r4");
      DrawTowerSteps(j, j.sym == 't' ? 1 : 4);
      break;
    case 'l': DrawAreaShape(j.st, j.kind, j.x2, j.y2, j.x, j.y, j.c); break;
    default: break;
  }
  return true;
}

// Stage C: whole codes. Returns 0 when none matched, 1 to go on with the
// character rows, 2 when the drawing is complete.
int DrawWholeCode(SymbolJob& j) {
  if (j.Is("/.")) {
    j.Glyph(34, {});
    return 2;
  }
  static constexpr std::string_view kBlueBox[] = {"/(", "/A", "/H", "/h", "/?", "/w", "/t",
                                                  "/$", "\\9", "\\P", "\\R", "\\r", "\\?", "\\X"};
  for (std::string_view code : kBlueBox) {
    if (j.Is(code)) {
      j.Draw("c1bd5l7u10r14d10l7bu5");
      j.Fill(0, 0, 1, 1);
      // The box is only a background; the character row is drawn on top of it.
      return 1;
    }
  }
  if (j.Is("/z")) {
    j.Draw(j.W, "bl5u5r10d10l10u5br5");
    // DrawSymbol treats 3 as no character row, but still runs DrawCodeAdditions.
    return 3;
  }
  return 0;
}

// Stage E: additions by whole code after the character rows.
void DrawCodeAdditions(SymbolJob& j) {
  if (j.alternate && AnyOf(j.sym, "`pT(")) {
    j.Circle(5, 2, -2, j.c, 0, 3.1);
    j.Circle(6, 10, 0, j.c, 0, 2.5);
    j.Circle(4, -7, 0, j.c, 0, 3.3);
    j.Draw("br8l4r19bd2bl28r19");
  } else if (j.primary && j.sym == '`') {
    j.Draw("bf2l5e3r4f3l4bu4eh2u4d3f5r4l4u4l5f3g2");
    j.Fill(0, 1);
  }
  if (j.Is("\\U") || j.Is("\\p")) {
    j.Draw(j.Y, "bl23r8bd4bf4g5bd4br16u6br10bu3f5bu13r7");
    j.Circle(11, 0, 0, -1, 3.1, 0);
  }
  if (j.alternate && AnyOf(j.sym, "`eT")) {
    if (j.sym == 'e') j.Draw("bd2l3e4f4l4bl12l3e4f4l4br20e4f4l8");
    j.Draw("bg7bl15e4br8g4br8e4br8g4");
  }
  if (j.Is("\\T")) {
    j.Circle(6, 3, -5, j.c, 0, 2.7);
    j.Circle(4, -4, -4, j.c, 0.4, 3.4);
    // The circles above moved the pen, so it is put back near the symbol's centre before the bolt
    // is drawn.
    j.PenTo(j.x + 5, j.y);
    j.SetDrawColour(j.c);
    j.Draw("c15bl3u2g6m+5,-11f2m+6,-11m+4,3m-11,13");
    j.Fill(1, -3, j.c, 15);
  }
}

}  // namespace

void DrawSymbol(Station& st, std::string_view code, double course, int x2, int y2, int x, int y,
                int colour, std::string_view kind) {
  if (!st.platform.screen) return;
  // Comes before any stage, because Glyph fetches its strokes from the station state.
  EnsureOverlayGlyphs(st);
  SymbolJob j(st, code, course, x2, y2, x, y, colour, kind);
  if (!DrawOverlayShape(j) && !DrawAlternatePicture(j)) {
    int whole = DrawWholeCode(j);
    if (whole == 0 || whole == 1) DrawCharacterRow(j);
    if (whole != 2) DrawCodeAdditions(j);
  }
  // Runs whichever stage did the drawing, so each code whose symbol is still "W" gets the outer
  // ring.
  if (j.sym == 'W') j.Circle(9, 0, 0, j.c);
}

}  // namespace tavro
