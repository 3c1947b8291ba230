// The receive chain: one monitored line from the TNC port through the
// decoders to the commit, the same for the station, the decode tool, the
// benchmarks and the fuzz targets.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// One pass of the receive step: takes in what the TNC port holds and
// decodes one line when a whole one is there.
void PollTncPort(Station& st);

// Everything the receive step does with a line once it is read: filing,
// decoding and the commits it asks for.
void ReceiveTncLine(Station& st, std::string_view line);

// The same for a line in a buffer the caller lends: its text is used up
// (afterwards it holds an earlier line's), its room is kept, so a caller
// that reuses the buffer receives line after line without allocating.
void ReceiveHeldLine(Station& st, std::string& line);

// Cleans the line (it may be rewritten), sends device lines to their
// readers, filters and splits the header, finds or adds the station's row
// and hands the payload to its decoder.
void DecodePacket(Station& st, std::string& line);

// The commits a decoded line asks for: the extra slot, the deferred slot,
// then PrevLine for the decoded station when CommitRequest is set.
void CommitDecodedLine(Station& st);

}  // namespace tavro
