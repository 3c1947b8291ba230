// State of this subsystem, owned by the Station context. Data only: this
// header is included by core/station.h and must not include other folders.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct StoreState {
  // The configuration file: "CFIG860." + extension in the working directory.
  std::string ConfigExtension = "APZ";
  std::string CfigName = "CFIG860.APZ";
  // The program's command line after its own options (the "/" switch).
  std::string CommandLine;
  // Which lines of the configuration file kept their defaults when it was
  // read ("" when none); shown once at start.
  std::string KeptDefaultsNotice;
};

}  // namespace tavro
