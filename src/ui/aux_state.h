// State of the auxiliary tools (find, ALOHA, help). Data only, part of the
// operator interface's state.
#pragma once

#include <string>

namespace tavro {

struct AuxState {
  std::string FindText;    // the last text searched for, the next default
  double AlohaUsers = 60;  // stations asked for
};

}  // namespace tavro
