// State of this subsystem, owned by the Station context. Data only: this
// header is included by core/station.h and must not include other folders.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct MsgState {
  // Messages to the operator, entries 1..ReceivedCount, oldest first: the
  // sender padded to 9, ":", the text and its message number.
  std::vector<std::string> ReceivedMessages = std::vector<std::string>(41);
  int ReceivedCount = 0;
};

}  // namespace tavro
