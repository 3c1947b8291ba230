// The line joining two stations on the map (a station and the waypoint it
// announced, or the two parties of a message).
#pragma once

namespace tavro {

struct Station;

// Nothing unless both slots are above 0; a circle around A when either
// position has no latitude.
void DrawLinkLine(Station& st, int slot_a, int slot_b);

}  // namespace tavro
