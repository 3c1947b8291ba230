// The operator's own command shell, run in the terminal the program was
// started from (the DOS shell of the FILE menu).
#pragma once

#include <string>

namespace tavro {

class OperatorShell {
 public:
  virtual ~OperatorShell() = default;
  // Runs the shell and waits until the operator leaves it. Empty when it
  // ran; otherwise why it could not.
  virtual std::string Run() = 0;
};

}  // namespace tavro
