// The first steps of a received line: cleaning, and the header split into
// source, destination, path and payload (relayed "}" packets unwrapped).
#pragma once

#include <string>

namespace tavro {

struct Station;

// Drops a dual-port "p1 "/"p2 " tag (its digit becomes the HeardMark) and
// the junk before the call.
void CleanLine(Station& st, std::string& line);

// Splits rx.Line: SourceEnd, PayloadStart, SourceCall, HeardMark "*" for a
// packet heard direct; a "}" payload is unwrapped and split again (HeardCall
// keeps the outer source). False
// with DecodeMark "No>:" when the line has no plausible source call.
bool SplitHeader(Station& st);

// The destination of rx.Line: at most 6 characters from SourceEnd + 2 up
// to the first character below "0", never past PayloadStart; padded to 9.
std::string DestinationOf(const std::string& line, int source_end, int payload_start);
// DestinationOf written into dest's own buffer.
void DestinationInto(std::string& dest, const std::string& line, int source_end, int payload_start);

// The end of the source call for an AEA TNC: the last ">" before the
// payload, less one.
int AeaSourceEnd(const std::string& line, int source_end, int payload_start);

}  // namespace tavro
