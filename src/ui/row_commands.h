// What Enter does on a list row, the readout of the station under the
// cursor, the position dialog, and keeping a shown row current.
#pragma once

#include <string>

namespace tavro {

struct Station;

void PageCommand(Station& st);
void StatusPageCommand(Station& st);
// Asks latitude and longitude into an 18-character position text (the
// layout of columns 19-36 of a station row). False when given up.
bool EnterPosition(Station& st, std::string& position);
// kind " Bcn" (a status row) or " Pos" (a station row).
// Deletes a row; for an own uplinked object the operator is asked whether
// the other stations are to be told of the kill too.
void KillAsked(Station& st, int slot);
void RefreshListRow(Station& st, const std::string& text, const std::string& kind);
// The row of a station on the position page, when it shows.
void RefreshStationRow(Station& st, int slot);

}  // namespace tavro
