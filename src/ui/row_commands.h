// What Enter does on a list row, the readout of the station under the
// cursor, the position dialog, and keeping a shown row current.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

void PageCommand(Station& st);
void StatusPageCommand(Station& st);
// Asks latitude and longitude into an 18-character position text (the
// layout of columns 19-36 of a station row). False when given up.
bool EnterPosition(Station& st, std::string& position);
// Deletes a row; for an own uplinked object the operator is asked whether
// the other stations are to be told of the kill too.
void KillAsked(Station& st, int slot);
// Shows a changed row where it is listed, or as a notice on the map.
// kind " Bcn" (a status row) or " Pos" (a station row).
void RefreshListRow(Station& st, std::string_view text, std::string_view kind);
// The row of a station on the position page, when it shows.
void RefreshStationRow(Station& st, int slot);

}  // namespace tavro
