#pragma once

namespace tavro {
struct Station;
// Connects this subsystem's operations to the core's hooks.
void WireUi(Station& st);
}  // namespace tavro
