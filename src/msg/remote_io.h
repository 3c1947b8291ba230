// The remote I/O commands of messages to this station ("SET ", "OFF ",
// "READ" on the 8-bit output), applied only for callsigns the operator
// lists in RemoteIoCalls (kept in RemoteIoCallsFile), and only as heard
// from such a callsign, never through a relay that is not listed.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

inline constexpr std::string_view kRemoteIoCallsFile = "IOCALLS.TXT";

// True when the call (trailing blanks ignored, any case) is listed.
bool RemoteIoAllowed(std::string_view calls, std::string_view sender);
// The operator's list, read from the working directory the first time.
const std::string& RemoteIoCalls(Station& st);
// Sets the list and keeps it in the working directory.
void SetRemoteIoCalls(Station& st, const std::string& calls);

// A numbered message to this station whose "{" lies within 19 characters
// of s: its first four text characters may be a command. It is carried out
// only when the sender and the station heard (heard: the relay of a "}"
// packet, else the sender) are both listed; APRS carries no proof of who
// sent a packet, so the list only narrows who can act. Returns the
// acknowledgement to send (":I/O =" + the register for "READ").
std::string ApplyRemoteIo(Station& st, std::string_view line, int s, std::string_view sender,
                          std::string_view heard, const std::string& ack_text);

}  // namespace tavro
