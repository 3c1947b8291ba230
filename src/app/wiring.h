#pragma once

namespace tavro {
struct Station;
// Connects every subsystem to the core's hooks.
void WireStation(Station& st);
}  // namespace tavro
