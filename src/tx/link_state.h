// How the TNC's link stands: a network link (KISS over TCP, APRS-IS) that
// connects and reconnects by itself, or a port that could not be opened.
// Shown in a fixed field of the status line that packets never overwrite,
// and told once on the status row when it changes.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The five characters of the link field: "conn.", " up  ", "recv " (up,
// receive only), "dn 9s" (down, next try in 9 s), "NOPEN" (the port would
// not open); "" for a local port.
std::string LinkFieldText(Station& st);
// Its colour: green up, yellow connecting or receive only, red down.
int LinkFieldColour(Station& st);

// Why a packet handed to the TNC port now cannot go out ("APRS-IS login is
// receive-only: no passcode", "COM1: link down"); "" when it can.
std::string WhyNoTransmit(Station& st);
// False for a TNC link that reaches no radio (an APRS-IS server).
bool TncReachesRadio(Station& st);

// Each tick: ports that failed are tried again, the field is brought up to
// date and a change of state is told on the status row.
void ShowLinkState(Station& st);

}  // namespace tavro
