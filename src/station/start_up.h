// The start-up sequence: tables, screen, configuration, map list, backup,
// ports and the first map. The caller then enters MainLoop.
#pragma once

namespace tavro {

struct Station;

void StartUp(Station& st);

}  // namespace tavro
