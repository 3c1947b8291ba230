#pragma once

namespace tavro {
struct Station;
// Connects this subsystem's operations to the core's hooks.
void WireDevices(Station& st);
}  // namespace tavro
