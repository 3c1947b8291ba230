// The transmission pass of the housekeeping tick and of XMT "All".
#pragma once

namespace tavro {

struct Station;

// Next times from midnight once a new day began (own reports and message
// lines), then the own status, position and objects that are due, then the
// messages and bulletins.
void TransmitDue(Station& st);

}  // namespace tavro
