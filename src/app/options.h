// The command line of the station program.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavro {

struct AppOptions {
  std::string workdir;       // empty: the per-user data directory
  bool headless = false;
  double run_for_s = -1;     // negative: until quit
  std::string snapshot;      // PNG of the visible page written at exit
  std::array<std::string, 5> com;  // --com1..--com4 URIs (index 1..4)
  std::string command_line;  // the "/" switch ("/N", "/EXT"), for the configuration
  bool help = false;
  bool version = false;
  std::string keys;          // keystrokes typed as if by the operator
  std::string keys_file;     // the same, read from a file
  std::string text_dump;     // text of the visible page written at exit
  bool demo = false;         // a fresh demo station replaying bundled traffic
  std::string value_problem; // why the last --comN or --http value is not one
  int stations = 0;          // rows of a larger station table (0: the configured size)
  std::string http;          // [ADDR:]PORT of the web view; empty: PORTS.CFG's, or none
};

// A station-table size given on a command line: a whole number from the
// standard 306 up to the largest table.
bool ParseStationRows(const std::string& text, int& rows);

// One option: its name, whether it takes a value, a help line and what it
// does. Adding an option is one row of the table.
struct OptionSpec {
  std::string name;
  bool takes_value = false;
  std::string help;
  std::function<bool(AppOptions&, const std::string& value)> apply;  // false: bad value
};

const std::vector<OptionSpec>& OptionTable();

// Fills options from argv; false with *error set on an unknown option or
// a bad or missing value. A word beginning "/" is the configuration switch.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& options, std::string* error);

std::string UsageText();

}  // namespace tavro
