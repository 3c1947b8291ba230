// State of this subsystem, owned by the Station context. Data only: this
// header is included by core/station.h and must not include other folders.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct MsgState {
};

}  // namespace tavro
