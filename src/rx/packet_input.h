// The receive step of the main loop: one monitored line from the TNC port
// through the decoder to the commit.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The next line from TncRxBuffer and the TNC port: the text before the
// first carriage return, or the whole buffer once timeout_s has passed.
// Leading control characters (except code 2) are dropped.
std::string ReadTncLine(Station& st, double timeout_s);

// Drops leading characters below a space, stopping at code 2.
void DropLeadingControls(std::string& line);

// One pass of the receive step: nothing when no byte waits on the TNC port.
void PollTncPort(Station& st);

// Everything the receive step does with a line once it is read: filing,
// decoding and the commits it asks for. Used by PollTncPort and by tools
// that feed lines without a TNC.
void ReceiveTncLine(Station& st, std::string line);

// The commits a decoded line asks for: the extra slot, the deferred slot,
// then PrevLine for the decoded station when CommitRequest is set.
void CommitDecodedLine(Station& st);

}  // namespace tavro
