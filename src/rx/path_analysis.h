// What the digipeater path of a received header says: the path-length and
// gateway filters, the own packet heard back digipeated, and where to put
// a station that has sent no position yet.
#pragma once

#include <string>

namespace tavro {

struct Station;

// True when the path is longer than PathLengthLimit allows: the first "*"
// too far into the header, or a WIDEn-N with more hops used than a tenth
// of the limit. s is the length of the source call.
bool PathTooLong(const std::string& line, int s, int payload_start, double limit);

// The path checks of a split header: ">>>*", HeardMark "g" or "h", and
// "GFL*" with the HF gate filter on. True when the packet is not decoded.
bool StopOnPath(Station& st);

// The own packet came back: in Space mode a digipeated copy is announced
// and the own reports rescheduled.
void OwnPacketHeard(Station& st);

// Places CurrentSlot near the first digipeater of its path with symbol
// "\." and the comment "vicinity"; true when it was placed.
bool VicinityPlace(Station& st, const std::string& line, int source_end, int payload_start);

}  // namespace tavro
