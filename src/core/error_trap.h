// The central error trap: every failure becomes a numeric code, handled in
// place (retry, or skip the failed operation with LastError set) or shown in
// the general box, after which the main loop restarts with all state intact.
#pragma once

#include <exception>
#include <functional>

namespace tavro {

struct Station;

// Thrown by the trap to resume at the top of the main loop.
struct RestartMainLoop {};
// Thrown when the operator ends the program from the error box: nothing is
// saved.
struct QuitProgram {};
// Thrown by FILE Quit: the main loop ends and its caller runs the quit
// sequence, as for a signal or a closed window.
struct EndOfRun {};

// Runs op under the trap. A PlatformError (or another exception, mapped to a
// code) goes to TrapError, which may retry op, skip it, or throw
// RestartMainLoop / QuitProgram. True when op ran to its end.
bool RunTrapped(Station& st, const std::function<void()>& op);

// The trap itself, entered with a code. Returns true when the failed
// operation should be retried, false to continue after it; may throw.
bool TrapError(Station& st, int code);

// Display probes of start-up (CoreState::ActiveProbe): while one is set, a
// refused request (code 5) records its fallback and the start-up goes on.
enum StartUpProbe { kNoProbe = 0, kProbeMode9, kProbeMode8, kProbeTextRows, kProbeSecondPage };

// How often a device I/O error (57) is retried before it goes to the box.
constexpr int kMaxIoRetries = 5;

// The code of an exception that is not a PlatformError.
int ErrorCodeOf(const std::exception_ptr& error);

}  // namespace tavro
