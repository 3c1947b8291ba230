#include "tx/wire.h"

#include "core/station.h"

namespace tavro {

void WireTx(Station&) {}

}  // namespace tavro
