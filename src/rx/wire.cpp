#include "rx/wire.h"

#include "core/station.h"

namespace tavro {

void WireRx(Station&) {}

}  // namespace tavro
