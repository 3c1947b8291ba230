// Keeping a tracked station on the map, and the short coded positions of
// the points table.
#pragma once

namespace tavro {

struct Station;

// Moves the view centre toward a tracked station near the edge of the
// view; true when it moved (the caller redraws).
bool FollowStation(Station& st, double lat, double lon);
// A decoded position "4000.xxN" / "04000.xxW" of PrevLine replaced by the
// POINTS.TBL entry of its key.
void SubstitutePoint(Station& st);

}  // namespace tavro
