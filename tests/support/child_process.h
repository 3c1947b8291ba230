// Waiting for a program a test started.
#pragma once

#include <sys/types.h>

namespace tavro::test {

// Waits at most timeout_s for pid to end and kills it past that. Its exit
// status; -1 when a signal ended it, -2 when it had to be killed.
int AwaitExit(pid_t pid, double timeout_s);

}  // namespace tavro::test
