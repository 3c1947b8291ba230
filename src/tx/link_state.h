// How the TNC's link stands: a network link (KISS over TCP, APRS-IS) that
// connects and reconnects by itself, or a port that could not be opened.
// Shown in a fixed field of the status line that packets never overwrite,
// and told once on the status row when it changes.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The five characters of the link field: "conn.", " up  ", "dn 9s" (down,
// next try in 9 s), "NOPEN" (the port would not open); "" for a local port.
std::string LinkFieldText(Station& st);
// Its colour: green up, yellow connecting, red down.
int LinkFieldColour(Station& st);

// Each tick: ports that failed are tried again, the field is brought up to
// date and a change of state is told on the status row.
void ShowLinkState(Station& st);

}  // namespace tavro
