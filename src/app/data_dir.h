// Where the programs find the shipped data tree (maps, symbols, help texts)
// that a new working directory is filled from.
#pragma once

#include <string>

namespace tavro {

// The environment variable that names the data tree outright.
inline constexpr char kDataDirVariable[] = "TAVRO_DATA_DIR";

// The first of: override (when not empty); share/tavro beside the bin/
// folder of the program at exe (an installed copy, wherever it was
// installed) when it holds a data tree; built_in (the tree the build was
// made from).
std::string FindDataDir(const std::string& override, const std::string& exe, const std::string& built_in);

// FindDataDir for this process: $TAVRO_DATA_DIR, the running program, the
// build's own data/.
std::string DataDir();

}  // namespace tavro
