#include "msg/wire.h"

#include "core/station.h"

namespace tavro {

void WireMsg(Station&) {}

}  // namespace tavro
