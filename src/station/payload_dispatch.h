// The dispatch of a packet's payload to its decoder, in the fixed order of
// the tests.
#pragma once

namespace tavro {

struct Station;

// The header is split and the station row found (CurrentSlot). The payload
// is looked at afresh after each handler: one that declines may still have
// rewritten the line. What no decoder takes is kept as beacon text.
void DispatchPayload(Station& st);

}  // namespace tavro
