// The frame drawn around every map: the range box, the zone time at the
// cursor and, in perspective, the altitude scale.
#pragma once

#include <string>

namespace tavro {

struct Station;

void ShowMapFrame(Station& st);
std::string RangeText(const Station& st);
std::string ZoneTimeText(const Station& st);
// The small field under the cursor readout: the zone time at the cursor.
void ShowZoneTime(Station& st);

}  // namespace tavro
