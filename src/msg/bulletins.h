// The bulletin board: bulletins heard and the station's own, sorted by
// their text, with bulletin groups.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// The 12-character key: sender + ">" + the bulletin id.
std::string BulletinKey(std::string_view sender, std::string_view addressee);
// A group bulletin ("BLN" + digit + group) passes the operator's groups;
// an empty list and plain "BLN" + one character always pass.
bool BulletinGroupAccepted(std::string_view groups, std::string_view addressee);

// Adds the bulletin whose leading ":" is at position s of the line (the
// line from s + 10 is ":" + the text).
void StoreBulletin(Station& st, std::string_view line, int s, std::string_view sender, std::string_view addressee);
// Alt-E on the bulletins page: the board is emptied.
void EraseBulletins(Station& st);

}  // namespace tavro
