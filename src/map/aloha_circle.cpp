/*
 * Draws the ALOHA range ring around the map centre and the help hint at the top right. The ring is
 * two circles one pixel apart, and a stored radius of 0 means there is none.
 */
#include "map/aloha_circle.h"

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "map/map_state.h"

namespace tavro {

namespace {

constexpr int kAlohaColour = 14;

}  // namespace

void DrawAlohaCircles(Station& st, double radius_miles) {
  Screen& s = *st.platform.screen;
  const double r = st.map.MapScale * radius_miles / 51;
  s.Circle(320, st.core.VerticalCentre, r, kAlohaColour);
  s.Circle(320, st.core.VerticalCentre, r + 1, kAlohaColour);
}

void DrawAloha(Station& st) {
  if (st.map.AlohaRadius != 0) DrawAlohaCircles(st, st.map.AlohaRadius);
}

void DrawHelpHint(Station& st) {
  static const char* const kHint[] = {" Hit OPS-ShowALOHA to see your", " ALOHA range. Best is about 60",
                                      " users. Hit MAPS-PLOTS-HOPS to", " see how few  hops are needed!"};
  int row = 3;
  for (const char* line : kHint) WriteAt(st, row++, 50, line, 10);
  // row is 7 here, just past the four hint lines; the blanked row completes the box and then
  // carries the F1 text.
  WriteAt(st, row, 50, Space(31), 10);
  FrameRows(st, 3, row, 49 * 8 - 2, 80 * 8 - 4, 10);
  WriteAt(st, row, 58, "Use F1 for HELP", 15);
  FrameRows(st, row, row, 57 * 8 - 2, 72 * 8 + 1, 15);
}

}  // namespace tavro
