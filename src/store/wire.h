#pragma once

namespace tavro {
struct Station;
// Connects this subsystem's operations to the core's hooks.
void WireStore(Station& st);
}  // namespace tavro
