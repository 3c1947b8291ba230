// The frame drawn around every map: the range box, the zone time at the
// cursor and, in perspective, the altitude scale.
#pragma once

#include <string>

namespace tavro {

struct Station;

void ShowMapFrame(Station& st);
std::string RangeText(const Station& st);
std::string ZoneTimeText(const Station& st);

}  // namespace tavro
