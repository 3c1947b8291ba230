// How a TNC link over the network stands (a KISS or APRS-IS link that
// reconnects by itself), shown on the status row while it is down and once
// when it comes back.
#pragma once

namespace tavro {

struct Station;

void ShowLinkState(Station& st);

}  // namespace tavro
