// The map catalogue: reading MAPLISTS\MAPLIST.ext and the regional advice.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// Reads the list named by MapListExtension into the catalogue. At a first
// start without the file the program cannot go on: QuitProgram is thrown.
void LoadMapList(Station& st);
// The leading number of a header line (ended by a comma, a blank or the end).
double HeaderNumber(std::string_view line);
// The power of two at or below a range.
double PowerOfTwoBelow(double range);
// The advisory after a zoom: which regional list suits the cursor, or "".
std::string SuggestRegionalList(const Station& st, double lat, double lon);

}  // namespace tavro
