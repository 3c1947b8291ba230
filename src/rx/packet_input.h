// The receive step of the main loop: one monitored line from the TNC port
// through the decoder to the commit.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The next line from TncRxBuffer and the TNC port, without waiting: the
// text before the first carriage return, or the whole buffer once the port
// has added nothing to it for timeout_s. False when no line is ready yet
// (the bytes stay held). Leading control characters (except code 2) are
// dropped.
bool ReadTncLine(Station& st, double timeout_s, std::string& line);

// Drops leading characters below a space, stopping at code 2.
void DropLeadingControls(std::string& line);

// One pass of the receive step: takes in what the TNC port holds and
// decodes one line when a whole one is there.
void PollTncPort(Station& st);

// Everything the receive step does with a line once it is read: filing,
// decoding and the commits it asks for. Used by PollTncPort and by tools
// that feed lines without a TNC.
void ReceiveTncLine(Station& st, std::string line);

// The commits a decoded line asks for: the extra slot, the deferred slot,
// then PrevLine for the decoded station when CommitRequest is set.
void CommitDecodedLine(Station& st);

}  // namespace tavro
