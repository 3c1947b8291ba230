// The steps of decoding one monitored line that belong to the receive side:
// the per-line reset, the header and acceptance tests, the station row and
// the close of the packet. The receive chain calls them in its order.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Clears what the last line left: marks, header fields, payload flags.
void BeginPacket(Station& st);

// Splits and tests the header: own packets, implausible headers, the path,
// the destination, Mic-E, duplicates; false when decoding stops.
bool AcceptPacket(Station& st);

// Finds or adds the sender's row (CurrentSlot); false when decoding stops.
bool FindStationRow(Station& st);

// The station's path and hour counter, and the decode mark on the status
// row.
void ClosePacket(Station& st, const std::string& line);

// A line longer than a packet can be: marked "Long", not decoded.
bool OverlongLine(Station& st, const std::string& line);

}  // namespace tavro
