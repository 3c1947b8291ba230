#include "ui/wire.h"

#include "core/station.h"

namespace tavro {

void WireUi(Station&) {}

}  // namespace tavro
