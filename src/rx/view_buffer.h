// The ring of the last raw lines, the VIEW page that lists them, and the
// echo of received lines on the status row.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Files a line longer than 2 characters in RecentPackets (13 slots, wrapping).
void FileRecentPacket(Station& st, const std::string& line);

// The VIEW page: asks "View PATHS or DATA", then lists the 13 slots of
// RecentPackets from start (RecentIndex is the oldest).
void ShowRecentPackets(Station& st, int start);

// Prints text on the status row from col, cut to 80 - col characters;
// nothing while dozing, while a page has the screen (the VIEW page too),
// with a hooked station or the borders display. The JUNK filter hides text with control characters.
void ShowOnStatusRow(Station& st, int col, const std::string& text);
// The same for what a received line shows: drawn with the next frame.
void QueueOnStatusRow(Station& st, int col, const std::string& text);

// The echo of a received line: a new row of the VIEW page, or the status row.
void EchoLine(Station& st, const std::string& line);

}  // namespace tavro
