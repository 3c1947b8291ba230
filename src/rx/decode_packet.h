// The packet decoder: one monitored line in, the new station image
// (PrevLine) for CurrentSlot out, with CommitRequest and DecodeMark.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Cleans the line (it may be rewritten), filters and splits the header,
// finds or adds the station's row and hands the payload to its decoder.
void DecodePacket(Station& st, std::string& line);

// The dispatch on the payload, in its fixed order; the header is split
// and the station row found (CurrentSlot).
void DispatchPayload(Station& st);

}  // namespace tavro
