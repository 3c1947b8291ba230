// The tests a received line passes between cleaning and the station row:
// Master relay, device lines, DX-cluster lines, own packets, header sanity,
// destination acceptance and the duplicate test.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Master mode: the line goes out again in "}" relay form with the own call
// as the digipeater used.
void MasterRelay(Station& st, const std::string& line);

// A weather-station record on the TNC port; looked at before the line is
// cleaned, which would take its "!!" for noise before a call. True when the
// line is not to be parsed as a packet.
bool HandleWeatherStationLine(Station& st, const std::string& line);

// A spot from a connected DX cluster becomes "<call>>DXmail:" + the line.
void RewriteDxClusterLine(Station& st, std::string& line);

// The own packet heard back: true when decoding stops here ("My:").
bool StopOwnPacket(Station& st);

// A header or payload too short to be a packet: true with "Hdr?".
bool ImplausibleHeader(Station& st);

// Sets DestCall and AprsAccept (and CqPathPos) from the destination and
// the private-net settings.
void AcceptDestination(Station& st);

// True when the packet repeats the last one's source and data type within
// 8 seconds ("DUP:"); otherwise it becomes the remembered packet.
bool IsDuplicate(Station& st);

}  // namespace tavro
