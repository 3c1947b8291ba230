// The character rows of the symbol pictures: drawn by symbol character,
// with variations by table.
#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "map/map_state.h"
#include "map/symbol_job.h"

namespace tavro {

namespace {

// The pictures are strings in the style of BASIC's DRAW: u, d, l, r and the diagonals e, f, g, h
// move the pen, b before a move lifts it, c sets the colour. This shared body ends 7 right of and
// 2 below its start, and the upper parts in DrawVehicleRow continue from there; "m-14,-2", for
// example, leads to 7 left at the starting height. Changing where the body ends shifts those upper
// parts.
constexpr std::string_view kVehicle = "l7dr14dl14r14u2l7g4l2h2r9f2r2e2";

// "/+" and "\y" have pictures of their own and return early. The other codes share one base
// outline, to which the symbol or the exact code adds its details.
void DrawCrossRow(SymbolJob& j) {
  if (j.Is("/+")) {
    j.Draw(j.N, "bg2l4u3r4u3r4d3r4d3l4d3l4u3");
    // The outline closes on itself around this seed point and is drawn in the own colour, which is
    // the border given here. A gap or another outline colour would let the fill run out over the
    // map.
    j.Fill(0, 1, 4, j.c);
    return;
  }
  if (j.Is("\\y")) {
    j.Draw("bu5r3f5g5l6h5e5r3");
    j.Fill(0, 1);
    // These lines in colour 0 go over the body just filled and then serve as the border of the
    // next fill, so the order of the steps matters.
    j.Draw("c0u2lh2er4f3d2g3l4h3u2e3r3");
    j.Fill(-2, 1, 12, 0);
    j.Draw("c0r2d3u7r3gl3dr2gl2dr2");
    return;
  }
  j.Draw("be2d3l6u4g2e5f5h2");
  if (j.Is("/-")) j.Draw("u7d2ngf");
  if (j.sym == 'y') j.Draw("u7r4l7g1e2bd2bre2bd2bre2");
  j.Fill(0, -1);
  if (j.Is("\\-")) j.Draw(j.Y, "e2u6r6ud11u10l16ud11");
  if (j.Is("\\+")) j.Draw("u8lu4d4ld7c0d3ru3rd3");
}

void DrawVehicleRow(SymbolJob& j) {
  switch (j.sym) {
    case '>':
    case 'P':
      j.Draw(kVehicle, "m-12,-3e2r3d3u3r3f3");
      // Is compares table and symbol together, so a code with an overlay character as its table
      // gets neither accent and keeps the plain vehicle.
      if (j.Is("\\P")) j.Draw(j.W, "bg4bl4u8r5fdg2l4");
      if (j.Is("/P")) j.Draw("c9l12dr12dl12");
      break;
    case 'k':
      j.Draw(kVehicle, "m-8,-3u2r3f3");
      if (j.alternate) j.Draw("h3l9d3");
      break;
    case 'v':
    case 'a':
      j.Draw(kVehicle, "m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
      if (j.sym == 'a') j.Draw("c12bll11dr11");
      break;
    case '=': j.Draw(kVehicle, "m-14,-3u3l2r6d3r6u3r2d3"); break;
    case 'j':
      j.Draw(kVehicle, "m-14,-2u3r6f3");
      if (j.alternate) j.Draw(j.Y, "e9dg8e5f6e2g2f2e2hg2dh10m-10,+5");
      break;
    case 'u':
    case 'f':
      j.Draw(kVehicle, "r2u4r2f2d2l4u4bl2l14");
      // The circle leaves the pen at its centre, 11 right and 3 down; the additions for 'f' start
      // from that point and not from the end of the vehicle string.
      j.Circle(1, 11, 3, j.c);
      if (j.sym == 'f') j.Draw("c12bm-4,-6l3dr3dl3dr3l14dr14dl14");
      break;
    default: break;
  }
}

// A box whose size follows the map scale. For 'G' at range 8, s is 64: the box runs 64 pixels to
// each side, 38 up and 35 down. For 'q' at range 128, s is again 64, but the left edge lies 128
// pixels out because k is 2.
void DrawGridBox(SymbolJob& j) {
  // A zero or negative range counts as 1, which keeps the divisions below valid.
  double range = j.st.map.MapRange > 0 ? j.st.map.MapRange : 1;
  double s = j.sym == 'G' ? 512 / range : 8192 / range;
  double k = j.sym == 'G' ? 1 : 2;
  // At very small ranges the offsets grow huge; the clamp comes before the rounding so that the
  // result still fits an int.
  int x1 = j.x + static_cast<int>(std::lround(std::clamp(-k * s, -30000.0, 30000.0)));
  int y1 = j.y + static_cast<int>(std::lround(std::clamp(-0.6 * s, -30000.0, 30000.0)));
  int x2 = j.x + static_cast<int>(std::lround(std::clamp(s, -30000.0, 30000.0)));
  int y2 = j.y + static_cast<int>(std::lround(std::clamp(0.55 * s, -30000.0, 30000.0)));
  j.screen.Box(x1, y1, x2, y2, j.c);
  j.PenTo(x2, y2);
}

void DrawTowerRow(SymbolJob& j) {
  if (j.Is("/U") || j.Is("/R")) {
    j.Draw("l2g2lh2r12f2re2");
    j.FilledBox(-9, -1, 9, 1, j.c);
    j.Draw("l18u5r3d3u3r3d3u3r3d3u3r3d3u3r3f3");
    if (j.Is("/R")) {
      j.FilledBox(-3, -3, 3, -1, j.c);
      // Colour 0 cuts an opening into the box drawn just before, so it has to come second.
      j.FilledBox(0, -3, 1, 0, 0);
    }
    return;
  }
  if (j.sym == 'R') {
    j.Draw(j.W, "u3d6bl3u3ludr2udld3br6u3hefg");
    return;
  }
  j.Draw(j.Y, "bl11bu7h5br15u5d6br11bd3e5");
  // Colour -1 takes over the yellow set by the Draw above. The pen then rests on the reference
  // point, where the additions for 'E' begin.
  j.Circle(11, 0, 0, -1);
  if (j.sym == 'E') {
    j.Draw("be7m+15,6m-15,6bl16m-15,-6m+15,-6");
    j.Circle(4, 0, 0, 11);
  }
}

// Rows whose picture is a body with fills and accents.
bool DrawShapeRow(SymbolJob& j) {
  // True means the character was handled here and ends the search in DrawCharacterRow; false
  // passes it on to the next stage.
  switch (j.sym) {
    case '_':
    case 'W':
      j.Circle(5, 0, 0, j.c);
      j.Fill(0, -1);
      return true;
    case '#':
      // The string below has no colour prefix, so the colour is set first; the fill then uses the
      // own colour and stops at this one.
      j.SetDrawColour(10);
      j.Draw("dg3lu3h3r3e3rf3r3g3d3lh4");
      j.Fill(0, -1, j.c, 10);
      return true;
    case '/':
      j.Circle(3, 0, 0, j.c);
      j.Fill(0, -1);
      return true;
    case 'O':
      j.Circle(6, 0, -6, j.c);
      j.FilledBox(-2, 0, 2, 2, j.c);
      j.Fill(0, -8);
      // Drawn after the fill, which would otherwise be stopped by this line or cover it.
      j.Circle(5, 0, -6, 0, 0, 0, 2);
      return true;
    case 'i':
      j.Circle(15, 0, 0, j.c, 0, 0, 0.3);
      j.Draw("r4m+3,-4u10f5m-2,-4m+5,+3m-6,-2m+5,-2m-5,+2e3m-5,+3g7");
      j.Draw("m+3,-6m-4,1m+5,-2h4m+6,+2d11g2lh6g7r7u7");
      j.Fill(-5, -2);
      return true;
    case 'Q':
      // Gives four rings, with radii 6, 9.6, 15.36 and about 24.6; the next would be about 39.3,
      // past the limit.
      for (double s = 6; s <= 36; s *= 1.6) j.Circle(s, 0, 0, j.c);
      return true;
    case '@':
      j.Circle(3, 0, 0, j.c);
      j.Fill(0, -1);
      if (j.alternate) {
        // Three arcs of about a third of a turn each, angles in radians, with their centres
        // shifted apart so that they do not join into one circle.
        j.Circle(14, 5, 3, j.c, 0, 2.1);
        j.Circle(14, -4, 2, j.c, 4.2, 6.2);
        j.Circle(14, 2, -4, j.c, 2.1, 4.2);
      }
      return true;
    case 'o':
      j.Circle(4, 0, 0, j.c);
      if (!j.alternate) j.Draw("bd2bl6l3u2r2l2u2r3br15l3d4r3bf2dl22u9r22d9");
      return true;
    case 'G':
    case 'q': DrawGridBox(j); return true;
    case 'U':
    case 'R':
    case 'E': DrawTowerRow(j); return true;
    default: return false;
  }
}

// Rows with fills in named colours.
bool DrawColouredRow(SymbolJob& j) {
  switch (j.sym) {
    case '$':
      if (j.alternate) {
        // The rectangle ends with the pen back on the reference point, which lies inside it. That
        // point seeds the fill, and the white mark is drawn on top afterwards.
        j.Draw("c2bd5l7u10r14d10l7bu5");
        j.Fill(0, 0, 2, 2);
        j.Draw(j.W, "d5u10br3bd2hl4g2f2r4f2g2l4h");
      } else {
        j.Draw(j.W, "g2hg2fr4e5u2h2g2fg2");
      }
      return true;
    case '\'':
    case '^':
      if (j.sym == '\'') {
        if (j.alternate)
          j.Draw("e5u2e2f3g6l4h5l2d2f4r12l18r8u4c15e2h3e4h3");
        else
          j.Draw(j.T, "bgd5l2dr6ul2u5r6uh2l4u3hgd3l4g2dr6");
      } else {
        j.Draw(j.T, "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4");
      }
      if (!j.alternate) {
        j.Fill(0, -1);
        j.Draw("TA0");
      }
      return true;
    case ',':
      if (j.alternate)
        j.Draw("c14d5h4g2lh2u2e2rf2u3e2r3f2d3e2rf2d2g2lh2g4");
      else
        j.Draw("c14d4l2h2r3u3l3g2h2e2r3e3f3r3f2g2h2l3d3r3g2l2");
      j.Fill(0, -2, 14, 14);
      return true;
    case ':':
      j.Draw("c12l9u3r7u8r4d8r7d3l9");
      // The outline is in colour 12 and the inside in the own colour, so the border has to be
      // named separately. The smaller box in colour 4 follows and covers part of this fill.
      j.Fill(0, -1, j.c, 12);
      j.Draw("c4dl3u5r6d5l6");
      j.Fill(0, -2, 4, 4);
      j.Draw(j.Y, "g2l5h3u3e3uf3d4gh2u2e5u3e2f2d6f2d2g2lh2u3e6f2d2fd4g3u6");
      return true;
    case 'S':
      if (j.alternate) {
        j.Draw("lg2e2l3g4e4u6r8d6l4r4f4h4e3f3h3u5g3e3l8g3e3r2du5");
        j.Fill(0, -1);
      } else {
        j.Draw(j.T, "bd10d2l3u2l4hu3e5d8u11e2bd3ubu2r2bd3ubu2f2d11u8f5d3gl4d2l3u4");
      }
      // The turn set by T would carry over into later draws, so the angle goes back to zero here;
      // for the unturned alternate picture this changes nothing.
      j.Draw("TA0");
      return true;
    case 'Z':
      j.Draw(j.R, "l4ur3ul3ur5c10r3dl3dr3dl3d2c9r3dl3dr3dl5");
      j.Draw(j.Y, "l3ur3ul3ur3ec8l5u5r10d10l10u6");
      return true;
    case 'M':
      j.Draw(j.R, "u5h2lbd3bl2c10r2f2re2r2fl11");
      j.Draw(j.Y, "dr11dl11", j.R, "fr9gl7c11dr7gl5r2c0r");
      return true;
    case '\\':
      j.Draw("bd3l8e9f9l11");
      j.Fill(0, -1);
      j.Draw("c0bll2gdfr3u6br5bd3l3d4u2r3");
      return true;
    case 'd':
    case 'K':
      if (j.Is("\\K")) {
        j.Draw("bg3h6f6e3c12e3l6f4", j.W, "f2e6");
        j.Fill(0, -2, 12, 12);
      } else {
        j.Draw("lu4l4d4l2u5m+7,-3m+7,3d5l2u4l4d4l");
        if (j.sym == 'K') j.Draw("l11u5r22d5l11r7u13f3dh3");
      }
      return true;
    case 'g':
      // The turn and its reset travel in one draw string, so no later picture inherits the angle.
      j.Draw(j.T, "bu5g9r4e5f5r4h9c10d9h3e3f3g3uh2e2f2g2", "TA0");
      return true;
    default: return false;
  }
}

// Rows of the marks drawn inside the blue box, and their plain forms.
bool DrawMarkRow(SymbolJob& j) {
  // Of the characters in this stage, h and r choose their picture by table; the others look the
  // same for all tables.
  const bool p = j.primary;
  switch (j.sym) {
    case 'L':
    case 'l': j.Draw("bd3l6u8r11d8l9bu2u4r3d2l3d2br7l2u4r2"); return true;
    case 'A': j.Draw(j.W, "bdl5u3r4u3r3d3r4d3l4d3l3u3"); return true;
    case 'H': j.Draw(j.W, "dl5d2u6d4r10u2d4u2l8u1rbrr4"); return true;
    case '9': j.Draw(j.W, "ld2ru2l2d2bg2u6r6l6e2r2f2d6l6r6e3h2e2"); return true;
    case '?':
    case '.': j.Draw(j.W, "bd4lr2bu2e3uh3l2g3re2r2f2dg3"); return true;
    case 'w': j.Draw(j.W, "bl5bu4d4u2r2u2d4br2efdg3r3br2bu4u3erfd3glh"); return true;
    case 't': j.Draw(j.W, "bh4r4l2d6br4fr2euhl2huer2f"); return true;
    case '(': j.Draw(j.W, "u4d2r2l2d2r2f2bl2g2l2h2u2e2"); return true;
    case 'h':
      if (p)
        j.Draw(j.W, "bl2d3lu6rd3r4u3rd6lu3l4");
      else
        j.Draw("u5r10d3l6bl4l6u3r6d5l6u7r16d7l6u5");
      return true;
    case 'r':
      if (p)
        j.Draw("lu12rd12u6f6h6lg6");
      else
        j.Draw(j.W, "bd4bl2u6l2d6u6ld3r4u3l3bu2r2lbd2d3br4bdrd2u2r2d2u2rm-2,-4m-2,4r2bu6lr2");
      return true;
    default: return false;
  }
}

// Rows drawn as plain outlines.
bool DrawOutlineRow(SymbolJob& j) {
  // Last stage: a character unknown here too returns false, which DrawCharacterRow ignores, so
  // nothing is drawn for it.
  const bool p = j.primary;
  switch (j.sym) {
    case '*': j.Draw("bl2l8r4u3d6u3e2g4e2h2f4h2br4r8l4u3d6u3e2g4e2h2f4h2"); return true;
    case 'C': j.Draw("c2ur7l14dr14dl14h2uerf2r10e2rfdg2"); return true;
    case 'b':
    case '<':
      j.Draw("bl2uh2l2g2d2f2r2e2ubr4ue2r2f2d2g2l2h2uru6l2r2d2l9h1r2fg3r5e3g2l2");
      if (j.sym == '<') j.Draw("u6herfgd7u7f4");
      return true;
    case '[': j.Draw("l2g2re2r2m-2,+4g2h2grf2e3f3g2fue2h3m+2,-3f2e2ug2h2euhlgdf"); return true;
    case ']':
      j.Draw("bd3l4u6r8d6l4bu3");
      // The box string ends on the reference point, so the glyph starts there. Index 21 is the
      // letter K, counting from A at 11, and the empty prefix keeps the box's colour.
      j.Glyph(21, {});
      return true;
    case '}':
    case 'x':
      j.Draw("bd5h5e5f5g5bu5");
      // The diamond is closed and 5 pixels from its centre to each corner, so the seed just above
      // the centre lies inside.
      if (j.sym == 'x') j.Fill(0, -1);
      return true;
    case ';':
      j.Draw("l4u2e5f5d2l5");
      j.Fill(-1, -1);
      // Colour 0 is used after the fill, so these lines show against the filled shape.
      j.Draw("r2dc0u6d2f4");
      return true;
    case 'X':
      if (p)
        j.Draw("g2e2m-9,-2g2e2h2f2m+9,-2u2l8r16l7d2r4f2g2l4u5d5r4f2");
      else
        j.Draw(j.W, "bg4u8r5fdg2l4r4f5h3g2e4");
      return true;
    case 'Y':
    case 's':
      j.Draw("l6d2r13e2l8");
      if (j.sym == 'Y') j.Draw("r2u11g8r8u6f8");
      if (j.sym == 's') j.Draw("l4u4r8f3h6");
      // The shared hull spans just two pixels in height, and the seed sits in the row between its
      // upper and lower line.
      j.Fill(0, 1);
      return true;
    case 'c': j.Draw("be2l4d4r4bl7l4r2u4l2r4br10r4d2l4u2d4br6bd2l24u9r24d9"); return true;
    case 'm': j.Draw("bu7l2u3f2e2d3bd2l4r2d3l2r4bd3ul4d4r4udbr2r2bl10l2"); return true;
    case 'e':
    case 'p':
      // For tables other than the primary one nothing is drawn, yet the character still counts as
      // handled.
      if (p) {
        j.Draw("l5f3g1e1h3g5e5u2h2f2r10e5f3g2h2g9e5f3g1e1h3l4");
        j.Draw(j.sym == 'e' ? "u6herfgd7u7f4" : "l5r9ul9u2r11e3");
      }
      return true;
    case '!':
      j.Draw("c12bd8h10e10f10g10");
      j.Draw(j.N, "bu4lher2fglbu4m-2,-6e2f2m-2,6u6fd2");
      return true;
    case '%': j.Draw("e5bd5h5bl7d5r3eu3hl3h2d8r16u8l16"); return true;
    case '{': j.Draw("bu2l15r30bu6l30bd12r30"); return true;
    case 'V':
      if (j.alternate) {
        j.Draw("bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3");
      } else {
        j.Draw("bg3c4u6rd6rc14u6rd6rc11u6rd6rc13u6rd6rc9u6rd6");
        j.Draw("bf2c15r3l17u10r17d10bh2bu2ubu2u");
      }
      return true;
    case 'N':
      if (j.alternate) {
        j.Draw("l3m+2,-7m+4,+1m-2,7br11");
        j.Draw("c11g2h2g2h4g2h2g2h2g2h2bd6br4e2f2e2f2");
      } else {
        j.Draw("u3r2l4bu2u3rf3u3bd10l3gfr2fgl2bd3bl2m-5,-10m+5,-10er4fm+5,10m-5,9gl4");
      }
      return true;
    default: return false;
  }
}

}  // namespace

// The first two groups are picked by character; the rest try the stages in turn until one returns
// true. A character added to two stages would be drawn by the earlier one.
void DrawCharacterRow(SymbolJob& j) {
  switch (j.sym) {
    case '-':
    case 'y':
    case '+': DrawCrossRow(j); return;
    case '>':
    case 'P':
    case 'k':
    case 'v':
    case 'a':
    case '=':
    case 'j':
    case 'u':
    case 'f': DrawVehicleRow(j); return;
    default: break;
  }
  if (DrawShapeRow(j)) return;
  if (DrawColouredRow(j)) return;
  if (DrawMarkRow(j)) return;
  DrawOutlineRow(j);
}

}  // namespace tavro
