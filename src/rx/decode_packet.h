// The steps of decoding one monitored line that belong to the receive side:
// the per-line reset, the header and acceptance tests, the station row and
// the close of the packet. The receive chain calls them in its order.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace tavro {

struct Station;

// A short field (a decode mark, a call) set in its own buffer: a text no
// longer than the one it replaces is one copy after a cut.
inline void SetField(std::string& field, std::string_view text) {
  if (text.size() > field.size()) {
    field.assign(text);
    return;
  }
  if (text.size() < field.size()) field.resize(text.size());
  if (!text.empty()) std::memcpy(field.data(), text.data(), text.size());
}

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
