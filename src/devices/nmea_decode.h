// NMEA 0183 sentences from a GPS, rewritten into a station image: from the
// device port, the TNC port, or inside a received packet.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// Decodes one sentence for the station `call9`; `pos` is the position
// before "$" (0 for a raw GPS line, the payload start for a packet).
// Leaves the image in WorkLine for CurrentSlot, or holds a GGA/GLL fix as
// the deferred update; true when the image is to be committed now.
bool DecodeNmea(Station& st, const std::string& line, int pos, const std::string& call9);
// The same for a sentence heard among the packets: an image to commit is
// left as the decoded one (PrevLine with CommitRequest).
void DecodeHeardNmea(Station& st, const std::string& line, int pos, const std::string& call9);

// The two upper-case hex digits of the XOR of every character of body.
std::string NmeaChecksum(std::string_view body);
// False only when the sentence carries "*hh" and hh does not match.
bool NmeaChecksumMatches(std::string_view line, int pos);

// The symbol pair of a GPS station: own symbol for slot 0, else from the
// SSID, or from a "GPS"/"SYM"/"SPC" destination call.
std::string GpsSymbol(const Station& st, const std::string& call9, int slot, const std::string& dest);

}  // namespace tavro
