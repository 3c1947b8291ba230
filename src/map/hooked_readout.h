// The readout of the hooked station (or the one under the cursor) on the
// rows above the status lines, with its circle on the map.
#pragma once

namespace tavro {

struct Station;

// Moves the cursor onto the station and shows its call, position, status
// text and how it was heard.
void ShowHooked(Station& st, int slot);

}  // namespace tavro
