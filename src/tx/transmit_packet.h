// The one way out for every packet the station sends.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Packet kinds: 1 a single transmission without checks (CQ, last ack,
// queued replies, resource and DX lines); 2 own position, status, objects,
// messages and bulletins (path checks, dual-port repeat); 3 acknowledgements
// and automatic replies (dual-port repeat, no path checks).
enum PacketKind { kSingleTx = 1, kOwnReport = 2, kAutoReply = 3 };

// Writes the payload as one line to the TNC in converse mode. Nothing is
// written while transmitting is off, in QRT, or on a demo station.
void TransmitPacket(Station& st, int kind, const std::string& payload);

// Whether a packet may leave now (the switches above).
bool TransmitAllowed(const Station& st);

}  // namespace tavro
