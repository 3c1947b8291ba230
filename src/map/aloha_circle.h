// Map pieces of the channel tools: the ALOHA circle around the map centre
// and the hint box at the top right of every map.
#pragma once

namespace tavro {

struct Station;

// Two circles of the radius around the centre of the screen.
void DrawAlohaCircles(Station& st, double radius_miles);
// The circle of the last ALOHA radius, when there is one.
void DrawAloha(Station& st);
// The hint box at the top right of every map.
void DrawHelpHint(Station& st);

}  // namespace tavro
