// The demo station: a fresh working directory with the installation tree,
// a configuration for a fictional station that never transmits, and an
// hour of recorded traffic on COM1.
#pragma once

#include <ctime>
#include <string>

namespace tavro {

struct DemoSetup {
  std::string workdir;
  std::string com1_uri;
};

// Creates the demo in a new temporary folder; throws std::runtime_error
// with a message when the installation tree cannot be copied.
DemoSetup PrepareDemo(const std::string& data_dir, std::time_t start);

// The traffic template with each "{DHMZ}" replaced by the UTC stamp
// (DDHHMMz) of the moment the line is played.
std::string RenderDemoTraffic(const std::string& template_text, std::time_t start);

// The configuration text of the demo station.
std::string DemoConfigText();

}  // namespace tavro
