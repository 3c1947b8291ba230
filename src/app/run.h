// Running the station program: the working directory, the real platform,
// the whole station, start-up and the main loop.
#pragma once

#include <string>

#include "app/options.h"

namespace tavro {

// The per-user data directory ($XDG_DATA_HOME/tavro or ~/.local/share/tavro).
std::string DefaultWorkdir();
// Makes sure dir exists; a new or empty one gets a copy of the installed
// data tree. False with *error set when that fails.
bool PrepareWorkdir(const std::string& dir, const std::string& data_dir, std::string* error);

// Runs the station until it is asked to end; the process exit code.
int RunStation(const AppOptions& options);

}  // namespace tavro
