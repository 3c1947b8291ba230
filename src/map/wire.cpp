#include "map/wire.h"

#include "core/station.h"

namespace tavro {

void WireMap(Station&) {}

}  // namespace tavro
