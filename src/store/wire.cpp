#include "store/wire.h"

#include "core/station.h"

namespace tavro {

void WireStore(Station&) {}

}  // namespace tavro
