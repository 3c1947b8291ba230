// The operator's $SHELL (else /bin/sh), started with no arguments on the
// terminal of the program, never from a command text.
#pragma once

#include "platform/shell.h"

namespace tavro {

class TerminalShell : public OperatorShell {
 public:
  // terminal_fd: the program's terminal (its standard input).
  explicit TerminalShell(bool headless, int terminal_fd = 0) : headless_(headless), terminal_fd_(terminal_fd) {}
  std::string Run() override;

 private:
  bool headless_;
  int terminal_fd_;
};

}  // namespace tavro
