// The GPS and GPS MODES menu answers.
#pragma once

namespace tavro {

struct Station;

void WireGpsMenus(Station& st);

}  // namespace tavro
