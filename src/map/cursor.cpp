/*
 * Keeps the map cursor, its readout and the lines from the map centre in step with the cursor
 * position. Cursor keys and mouse moves end in SetCursor, which stores latitude and longitude and
 * has ShowCursor project and draw them. The sprite is drawn by XOR, so a second drawing at the
 * same point removes it; CursorDrawn and the drawn point record what has to be undone. Mouse
 * clicks become key texts in KeyIn or work the zoom bar.
 */
#include "map/cursor.h"

#include <algorithm>
#include <cmath>

#include "core/position_text.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/distance.h"
#include "map/map_draw.h"
#include "map/map_frame.h"
#include "map/map_state.h"
#include "map/projection.h"
#include "map/zoom.h"

namespace tavro {

namespace {

constexpr int kSpriteW = 9;
constexpr int kSpriteH = 7;

Image SpriteImage(const Station& st) {
  Image img;
  img.width = kSpriteW;
  img.height = kSpriteH;
  img.pixels = st.map.CursorSprite;
  return img;
}

// The sprite reaches 4 pixels to each side and 3 up and down, so these limits keep the whole block
// clear of the edges.
bool SpriteFits(const Station& st, int x, int y) {
  return x > 4 && x < 635 && y > 3 && y < 343 * st.core.VerticalScale;
}

// Far-off points become -50, which SpriteFits rejects, before a huge value can reach the
// conversion to whole pixels.
double CursorAxis(double v) { return std::fabs(v) > 10000 ? -50 : v; }

// Degrees and minutes with two decimals; the minutes never read 60.00.
void EraseLine(Station& st, RememberedLine& line) {
  if (!line.drawn) return;
  // Painted in colour 0 rather than by XOR, so map points the line crossed do not come back.
  st.platform.screen->Line(line.x1, line.y1, line.x2, line.y2, 0);
  line.drawn = false;
}

void DrawRememberedLine(Station& st, RememberedLine& line, int x2, int y2, int colour, uint16_t style) {
  const int cy = static_cast<int>(st.core.VerticalCentre);
  st.platform.screen->Line(320, cy, x2, y2, colour, style);
  line = RememberedLine{true, 320, cy, x2, y2};
}

void DrawRangeRings(Station& st) {
  Screen& s = *st.platform.screen;
  const MapState& m = st.map;
  const double ycen = st.core.VerticalCentre;
  for (int k = 1; k <= 4; ++k) {
    s.Circle(320, ycen, k * m.MapScale * m.MapRange / 204, k == 4 ? 7 : 8);
    const int row = static_cast<int>((k * 36 * st.core.VerticalScale + ycen) / st.core.RowHeight);
    // A range of 32 labels the rings 8, 16, 24 and 32, or 12, 25, 38 and 51 when metric.
    double value = std::floor(m.MapRange * k / 4);
    if (m.Metric) value = std::floor(m.MapRange * k / 4 * 1.61);
    WriteAt(st, row, 39, Str(value), 7);
  }
}

}  // namespace

void CaptureCursorSprite(Station& st) {
  // Drawn on a screen of its own in the same mode, so the visible map is not touched. The centre
  // (4, 3) matches the offsets ShowCursor and EraseCursor subtract.
  Screen scratch;
  scratch.SetMode(st.platform.screen->Mode());
  scratch.Circle(4, 3, 4, 14);
  st.map.CursorSprite = scratch.Get(0, 0, kSpriteW - 1, kSpriteH - 1).pixels;
}

void EraseCursor(Station& st) {
  MapState& m = st.map;
  if (!m.CursorDrawn) return;
  // Uses the point where the sprite was drawn, not the present CursorX and CursorY. Its pixels
  // must still be there: over a cleared screen the XOR would paint the sprite instead of removing
  // it.
  st.platform.screen->PutXor(m.CursorDrawnX - 4, m.CursorDrawnY - 3, SpriteImage(st));
  m.CursorDrawn = false;
}

void ShowCursor(Station& st) {
  MapState& m = st.map;
  if (m.CursorSprite.size() != kSpriteW * kSpriteH) CaptureCursorSprite(st);
  EraseCursor(st);
  double x = CursorAxis((m.MapCenterLon - m.CursorLon) * m.MapScale * m.LongitudeFactor + 320);
  double y = CursorAxis((m.MapCenterLat - m.CursorLat) * m.MapScale * st.core.VerticalScale +
                        st.core.VerticalCentre);
  if (m.PerspectiveView) {
    const ScreenPoint p = Perspective(st, x, y);
    x = p.x, y = p.y;
  }
  // Stored even when the sprite does not fit; CursorDrawn then stays false and the readout is
  // still written.
  m.CursorX = ScreenPixel(x);
  m.CursorY = ScreenPixel(y);
  if (SpriteFits(st, m.CursorX, m.CursorY)) {
    st.platform.screen->PutXor(m.CursorX - 4, m.CursorY - 3, SpriteImage(st));
    m.CursorDrawn = true;
    m.CursorDrawnX = m.CursorX;
    m.CursorDrawnY = m.CursorY;
  }
  ShowCursorReadout(st);
}

void SetCursor(Station& st, double lat, double lon) {
  st.map.CursorLat = lat;
  st.map.CursorLon = lon;
  ShowCursor(st);
}

void MoveCursor(Station& st, double north_pixels, double west_pixels) {
  MapState& m = st.map;
  // A step of 100 and a pan divisor of 5 make 20 pixels worth 0.04 degrees; a divisor of 0 counts
  // as 1.
  const double per_pixel = 1 / (m.CursorStep * (m.PanDivisor == 0 ? 1 : m.PanDivisor));
  SetCursor(st, m.CursorLat + north_pixels * per_pixel, m.CursorLon + west_pixels * per_pixel);
}

void CursorToCentre(Station& st) { SetCursor(st, st.map.MapCenterLat, st.map.MapCenterLon); }

bool CursorKey(Station& st, const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    switch (key[1]) {
      case 'H': MoveCursor(st, 5, 0); return true;   // Up
      case 'P': MoveCursor(st, -5, 0); return true;  // Down
      case 'K': MoveCursor(st, 0, 5); return true;   // Left
      case 'M': MoveCursor(st, 0, -5); return true;  // Right
      default: return false;
    }
  }
  if (key == "8") MoveCursor(st, 20, 0);
  else if (key == "2") MoveCursor(st, -20, 0);
  else if (key == "4") MoveCursor(st, 0, 20);
  else if (key == "6") MoveCursor(st, 0, -20);
  else if (key == "\x1b") CursorToCentre(st);
  else return false;
  return true;
}

std::string FormatPosition(double lat, double lon) {
  // One turn at most after the remainder, however far out the number is.
  if (!std::isfinite(lon)) lon = 0;
  // A longitude of 545 leaves 185 here, which then becomes -175.
  lon = std::fmod(lon, 360.0);
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  return LatitudeText(lat) + "/" + LongitudeText(lon);
}

void ShowCursorReadout(Station& st) {
  MapState& m = st.map;
  m.CursorPositionText = FormatPosition(m.CursorLat, m.CursorLon);
  if (st.core.Dozing) return;
  if (m.DecimalPositions) {
    WriteAt(st, 2, 3, Fit(Left(Str(m.CursorLat), 8), 8), 15);
    WriteAt(st, 3, 2, Fit(Left(Str(m.CursorLon), 8), 9), 15);
  } else {
    WriteAt(st, 2, 3, Left(m.CursorPositionText, 8), 15);
    WriteAt(st, 3, 2, Mid(m.CursorPositionText, 10, 9), 15);
  }
  // The zone time below follows the cursor as the position does.
  ShowZoneTime(st);
}

double CentreToCursor(Station& st, bool with_rings) {
  MapState& m = st.map;
  // Old lines go first, because erasing them in colour 0 later would cut gaps in the new rings.
  EraseLine(st, m.CursorLine);
  EraseLine(st, m.BearingLine);
  if (with_rings) DrawRangeRings(st);
  const DistanceBearing db = GreatCircle(m.MapCenterLat, m.MapCenterLon, m.CursorLat, m.CursorLon);
  MapPrompt(st, DistanceReadout(db, m.Metric != 0), 9);
  if (m.CursorDrawn) DrawRememberedLine(st, m.CursorLine, m.CursorX, m.CursorY, 7, 0x00FF);
  // The second line shows direction alone: its length comes from a quarter of the map range,
  // however far the cursor is.
  const GeoPoint end = PointAlongBearing(st, m.MapCenterLat, m.MapCenterLon, db.bearing, m.MapRange / 4);
  const ScreenPoint p = ProjectPoint(st, end.lat, end.lon);
  DrawRememberedLine(st, m.BearingLine, ScreenPixel(p.x), ScreenPixel(p.y), 14, 0xFFFF);
  return db.distance;
}

namespace {

void OpenZoomBar(Station& st) {
  MapState& m = st.map;
  const double vfac = st.core.VerticalScale;
  WriteAt(st, st.core.TextRows / 2 + 1, 26, "ZOOM .1 .2 .5  1  2  4  8  16", 15);
  st.platform.screen->Box(186, static_cast<int>(168 * vfac), 440, static_cast<int>(182 * vfac), 14);
  m.ZoomBarOpen = true;
  // Moving the pointer to a choice drags the map cursor along, so its position is kept here for
  // ZoomBarClick to put back.
  m.ZoomSavedLat = m.CursorLat;
  m.ZoomSavedLon = m.CursorLon;
}

void ZoomBarClick(Station& st, int x) {
  MapState& m = st.map;
  // Each 24 pixels is one doubling: x 312 to 335 keeps the range, 336 to 359 doubles it and 288 to
  // 311 halves it.
  m.MapRange *= std::pow(2.0, std::floor((x - 312) / 24.0));
  m.ZoomBarOpen = false;
  m.CursorLat = m.ZoomSavedLat;
  m.CursorLon = m.ZoomSavedLon;
  st.core.KeyIn = ExtendedKey(71);  // Home: re-centre and redraw
}

bool InMapMode(Station& st) {
  return MapShown(st);
}

}  // namespace

void MouseToKey(Station& st) {
  if (!st.platform.mouse) return;
  MapState& m = st.map;
  const MouseState ms = st.platform.mouse->Read();
  // The first reading only notes where the pointer rests.
  const bool first = m.MouseLastX < 0;
  if (ms.x != m.MouseLastX || ms.y != m.MouseLastY) {
    m.MouseLastX = ms.x;
    m.MouseLastY = ms.y;
    // Off the map the pointer moves no map cursor: it would draw over a page.
    if (!first && InMapMode(st)) {
      const GeoPoint g = ScreenToMap(st, ms.x, ms.y);
      SetCursor(st, g.lat, g.lon);
    }
  }
  // Only buttons that went down since the last reading count, so holding one does not repeat.
  const int pressed = ms.buttons & ~m.MouseLastButtons;
  m.MouseLastButtons = ms.buttons;
  if (!(pressed & 3)) return;
  const double now = st.platform.clock ? st.platform.clock->Monotonic() : 0;
  if (now - m.LastClickTime < 0.2) return;
  m.LastClickTime = now;
  if (pressed & 1) {
    if (m.ZoomBarOpen) ZoomBarClick(st, ms.x);
    else st.core.KeyIn = "\r";
  } else if (InMapMode(st)) {
    OpenZoomBar(st);
  }
}

}  // namespace tavro
