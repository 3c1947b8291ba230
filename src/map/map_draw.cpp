#include "map/map_draw.h"

#include <algorithm>
#include <cmath>

#include "core/station.h"
#include "core/text.h"
#include "map/aloha_circle.h"
#include "map/cursor.h"
#include "map/grid_plots.h"
#include "map/hooked_readout.h"
#include "map/link_line.h"
#include "map/map_frame.h"
#include "map/map_labels.h"
#include "map/map_select.h"
#include "map/map_state.h"
#include "map/plot_station.h"
#include "map/projection.h"
#include "map/weather_zones.h"

namespace tavro {

namespace {

MapSlot& CurrentSlot(Station& st) { return st.map.Slots[std::clamp(st.map.CurrentMapSlot, 0, 2)]; }

// Step 1: a clean page to draw on (the hidden page when there is one).
void PrepareScreen(Station& st) {
  Screen& s = *st.platform.screen;
  if (st.core.TwoPages) s.SetPages(1, s.VisualPage());
  if (st.map.OverlayRedraw) return;
  s.Cls();
  MapState& m = st.map;
  m.CursorX = m.CursorY = 0;
  m.CursorDrawn = false;
  m.CursorLine.drawn = m.BearingLine.drawn = false;
}

// Step 4: the proximity-alarm box around the own position.
void DrawRadarBox(Station& st) {
  const double r = st.settings.RadarRange;
  if (r <= 0 || st.table.StationLine.empty()) return;
  const LinePosition own = ParseLinePosition(st.table.StationLine[0]);
  const ScreenPoint p = ProjectPoint(st, own.lat, own.lon);
  const double h = r * st.map.MapScale * st.core.VerticalScale;
  const double w = 1.3714 * r * st.map.MapScale;
  int colour = 8;
  if (st.settings.RadarMode == 1) colour = 14;
  if (st.settings.RadarMode == 2) colour = 12;
  Screen& s = *st.platform.screen;
  if (st.core.ScreenMode != 2) s.FillBox(ScreenPixel(p.x - w), ScreenPixel(p.y - h), ScreenPixel(p.x + w), ScreenPixel(p.y + h), 8);
  s.Box(ScreenPixel(p.x - w), ScreenPixel(p.y - h), ScreenPixel(p.x + w), ScreenPixel(p.y + h), colour);
}

// Step 5 (name part): the map's name in the box at the top right.
void ShowMapName(Station& st) {
  if (st.core.Dozing) return;
  WriteAt(st, 1, 61, Fit(Trim(CurrentSlot(st).FileName), 20), 15);
  FrameRows(st, 1, 1, 436, 639, 15);
}

bool VectorsWanted(Station& st) {
  const MapState& m = st.map;
  const double units = CurrentSlot(st).MapUnitsPerDegree;
  return m.MapsOn && units > 0 && 900 / units <= m.MapRange && m.OverlayRedraw != 2;
}

// Step 6, before the vectors: the circle of the list's default view.
void DrawDefaultCircle(Station& st) {
  const MapState& m = st.map;
  if (m.MapRange <= m.ListDefaultRangeRaw / 2) return;
  const ScreenPoint p = ProjectPoint(st, m.ListDefaultLat, m.ListDefaultLon);
  st.platform.screen->Circle(p.x, p.y, m.MapScale * m.ListDefaultRangeRaw / 51, 1);
}

struct Pen {
  bool down = false;
  int colour = 0;
  uint16_t style = 0xFFFF;
};

// The switches that hide a class of polylines, then the colour rules.
Pen PenForColour(const MapState& m, int colour) {
  Pen pen;
  pen.down = true;
  if ((colour == 4 || colour == 7 || colour == 12) && !m.RoadsOn) pen.down = false;
  if (colour == 3 && !m.WaterOn) pen.down = false;
  if (colour == 6 && !m.BordersOn) pen.down = false;
  if (colour > 8 && (m.DimOn || m.BordersMode)) colour -= 8;
  if (colour == 8) {
    pen.style = 0x00FF;
    if (m.RailOn) colour = 7;
  }
  pen.colour = colour;
  return pen;
}

// Step 8: the range box, the switches that are off, the track memory.
void DrawStatusFields(Station& st) {
  const MapState& m = st.map;
  const int row = st.core.TextRows - 1;
  const std::string range = m.Metric ? Left(Str(m.MapRange * 1.609), 5) + " Kilometers"
                                     : Left(Str(m.MapRange), 5) + " Statute Mi";
  WriteAt(st, row, 40, " <---" + range + " ---> ", 15);
  FrameRows(st, row, row, 320, 511, 14);
  std::string off;
  if (!m.MapsOn) off += "A ";
  if (!m.BordersOn) off += "B ";
  if (!m.CallsOn) off += "C ";
  if (!m.HeadingsOn) off += "H ";
  if (m.LabelColour == 0) off += "L ";
  if (!m.RoadsOn) off += "R ";
  if (!m.WaterOn) off += "W ";
  if (!off.empty()) MapPrompt(st, "Features OFF = " + off, 14);
  const int history = st.core.HistoryCount;
  WriteAt(st, row, 65, " Track Mem" + Str(std::floor(history / 2.0)) + "% ", 15);
  FrameRows(st, row, row, 516, 639, 11);
}

// Step 14: which list is in use, when it is the default one.
void ShowDefaultListNotice(Station& st) {
  if (!st.map.DefaultListFlag) return;
  const int row = st.core.TextRows - 4;
  WriteAt(st, row, 2, "Using MAPLIST." + st.map.MapListExtension, 14);
  WriteAt(st, row + 1, 2, "use MCC to change", 14);
  FrameRows(st, row, row + 1, 4, 8 * 20, 14);
}

// Step 16: frame, cursor, advisory, link line and ALOHA circle.
void FinishScreen(Station& st) {
  MapState& m = st.map;
  // The frame's zone time is the one at the cursor, which this drawing
  // puts on the map centre.
  m.CursorLat = m.MapCenterLat;
  m.CursorLon = m.MapCenterLon;
  ShowMapFrame(st);
  ShowCursor(st);
  if (m.MapRange < 128 && !m.RegionalAdvisory.empty()) {
    const int row = st.core.TextRows - 1;
    WriteAt(st, row, 2, m.RegionalAdvisory, 15);
    FrameRows(st, row, row, 4, 8 * (2 + static_cast<int>(m.RegionalAdvisory.size())), 15);
  }
  DrawLinkLine(st, st.core.LinkSlotA, st.core.LinkSlotB);
  DrawAloha(st);
}

bool KeyWaiting(Station& st) { return st.platform.keyboard && st.platform.keyboard->Pending(); }

}  // namespace

bool DrawVectors(Station& st) {
  MapState& m = st.map;
  const MapSlot& slot = CurrentSlot(st);
  const double ky = m.MapScale / slot.MapUnitsPerDegree;
  const double kx = ky * m.LongitudeFactor;
  // The origin is a reference, not a plotted point: projected without the
  // far-point cut-off, so a large map zoomed in far from its corner still
  // lines up.
  const double ox = (m.MapCenterLon - slot.OriginLon) * m.MapScale * m.LongitudeFactor + 320;
  const double oy = (m.MapCenterLat - slot.OriginLat) * m.MapScale * st.core.VerticalScale +
                    st.core.VerticalCentre;
  Screen& s = *st.platform.screen;
  const bool perspective = m.PerspectiveView != 0;
  auto point = [&](int i, int& px, int& py) {
    double x = slot.X[i] * kx + ox, y = slot.Y[i] * ky + oy;
    if (perspective) {
      const ScreenPoint p = Perspective(st, x, y);
      x = p.x, y = p.y;
    }
    px = ScreenPixel(x), py = ScreenPixel(y);
  };
  Pen pen;
  int lx = 0, ly = 0;
  for (int i = 1; i <= slot.PointCount; ++i) {
    if (slot.X[i] != 0) {
      int px, py;
      point(i, px, py);
      if (pen.down) s.Line(lx, ly, px, py, pen.colour, pen.style);
      lx = px, ly = py;
      continue;
    }
    pen = PenForColour(m, slot.Y[i]);
    if (++i > slot.PointCount) break;
    if (slot.X[i] == 0) {
      --i;  // an empty polyline: the next marker starts at once
      continue;
    }
    point(i, lx, ly);
    if (KeyWaiting(st)) return false;
  }
  return true;
}

void DrawMapScreen(Station& st) {
  MapState& m = st.map;
  PrepareScreen(st);
  if (m.MapLock >= 0 && m.MapLock <= 2) m.CurrentMapSlot = m.MapLock;
  UpdateViewScale(st);  // before the rings of a map-less screen, which use it
  if (!m.MapsOn) CentreToCursor(st, true);
  DrawRadarBox(st);
  ShowMapName(st);
  if (VectorsWanted(st)) {
    DrawDefaultCircle(st);
    if (m.CountyAlerts) DrawAlertZones(st, CurrentSlot(st).LabelCount);
    DrawVectors(st);
  }
  CurrentSlot(st).UseCount += 1;
  DrawStatusFields(st);
  if (m.MapLock >= 0) DrawLockFrame(st, 15);
  ShowMapMarks(st);
  if (!m.BordersMode) DrawLabels(st);
  DrawCapGridOverlay(st);
  if (!KeyWaiting(st)) PlotAllStations(st);
  if (st.core.HookedSlot > 0) ShowHooked(st, st.core.HookedSlot);
  DrawHelpHint(st);
  ShowDefaultListNotice(st);
  if (!m.DisplayFilter.empty()) MapPrompt(st, "Displaying ONLY SELECTED Symbols", 14);
  FinishScreen(st);
  if (st.core.TwoPages) st.platform.screen->SetPages(1, 1);
  if (!m.OverlayRedraw) st.core.MapPageStale = 0;
  m.OverlayRedraw = 0;
  m.LastDrawnMap = CurrentSlot(st).FileName;
}

void MapPrompt(Station& st, const std::string& text, int colour) {
  const int row = st.core.TextRows;
  WriteAt(st, row, 1, Space(Screen::kColumns), colour);
  WriteAt(st, row, 1, text, colour);
}

void FrameRows(Station& st, int row1, int row2, int x1, int x2, int colour) {
  const int h = st.core.RowHeight;
  st.platform.screen->Box(x1, (row1 - 1) * h, x2, row2 * h - 1, colour);
}

void DrawLockFrame(Station& st, int colour) {
  st.platform.screen->Box(1, 1, 639, static_cast<int>(336 * st.core.VerticalScale), colour);
}

}  // namespace tavro
