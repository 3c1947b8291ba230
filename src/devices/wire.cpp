#include "devices/wire.h"

#include "core/station.h"

namespace tavro {

void WireDevices(Station&) {}

}  // namespace tavro
