// The clock stamps: LocalStamp, the status-list stamp and UtcStamp, built
// from the PC clock with the time zone of the settings.
#pragma once

namespace tavro {

struct Station;

void UpdateClock(Station& st);

}  // namespace tavro
