/*
 * Turns the command line into AppOptions by way of one table, whose rows each carry a name, a help
 * text and a function that checks a value and stores it. Parsing and the usage text both read that
 * table, so a new row is accepted and documented at once. Arguments are applied from left to
 * right, so a repeated option overwrites its earlier value, and the first bad one stops the parse
 * with the earlier ones already stored.
 */
#include "app/options.h"

#include <cstdlib>

#include "core/station_table.h"
#include "platform/serial.h"
#include "web/http_address.h"

namespace tavro {

namespace {

bool ParseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Empty text needs its own test, because strtod then stops at the terminator just as it does
  // after a whole number. Writing !(v >= 0) instead of v < 0 also turns away NaN.
  if (text.empty() || *end != '\0' || !(v >= 0)) return false;
  out = v;
  return true;
}

OptionSpec ComOption(int n) {
  return {"--com" + std::to_string(n), true, "URI of COM" + std::to_string(n) + " (device, tcp://, kiss-tcp://, aprs-is://, gpsd://, replay:)",
          [n](AppOptions& o, const std::string& v) {
            if (v.empty()) return false;
            // Stored before it is checked, so a refused URI stays in the options; callers must
            // heed the false result.
            o.com[static_cast<size_t>(n)] = v;
            o.value_problem = PortUriProblem(v);
            return o.value_problem.empty();
          }};
}

std::vector<OptionSpec> BuildTable() {
  std::vector<OptionSpec> t = {
      {"--workdir", true, "working directory (default ~/.local/share/tavro)",
       [](AppOptions& o, const std::string& v) { o.workdir = v; return !v.empty(); }},
      {"--headless", false, "run without a window", [](AppOptions& o, const std::string&) { o.headless = true; return true; }},
      {"--run-for", true, "end the run after this many seconds",
       [](AppOptions& o, const std::string& v) { return ParseSeconds(v, o.run_for_s); }},
      {"--snapshot", true, "write the visible page to this PNG file at exit",
       [](AppOptions& o, const std::string& v) { o.snapshot = v; return !v.empty(); }},
      {"--keys", true, "type these keystrokes ({ENTER} {ESC} {F1} {ALT-X} {CTRL-X} {WAIT:S} ...)",
       [](AppOptions& o, const std::string& v) { o.keys = v; return true; }},
      {"--keys-file", true, "type the keystrokes of this file",
       [](AppOptions& o, const std::string& v) { o.keys_file = v; return !v.empty(); }},
      {"--text-dump", true, "write the text of the visible page to this file at exit",
       [](AppOptions& o, const std::string& v) { o.text_dump = v; return !v.empty(); }},
      {"--stations", true, "a station table of this many rows (306 to 50000; kept in the configuration)",
       [](AppOptions& o, const std::string& v) { return ParseStationRows(v, o.stations); }},
      {"--http", true, "serve the web view on [ADDR:]PORT (default address 127.0.0.1; another needs TAVRO_HTTP_TOKEN)",
       [](AppOptions& o, const std::string& v) {
         // Parsed only to check it; the option keeps the text as typed.
         HttpAddress address;
         o.http = v;
         o.value_problem.clear();
         return ParseHttpAddress(v, address, &o.value_problem);
       }},
      {"--demo", false, "a new demo station: bundled map and traffic, no TNC, never transmits",
       [](AppOptions& o, const std::string&) { o.demo = true; return true; }},
      {"--help", false, "show this help", [](AppOptions& o, const std::string&) { o.help = true; return true; }},
      {"--version", false, "show the version", [](AppOptions& o, const std::string&) { o.version = true; return true; }},
  };
  for (int n = 1; n <= 4; ++n) t.push_back(ComOption(n));
  return t;
}

// A value as it may be shown on one line: control characters as "?".
std::string Printable(std::string text) {
  // The cast keeps bytes from 128 up, such as UTF-8 letters, which a signed char would count as
  // below 32.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

// The pointer stays valid because the table is static and does not change once built.
const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& option : OptionTable())
    if (option.name == name) return &option;
  return nullptr;
}

}  // namespace

bool ParseStationRows(const std::string& text, int& rows) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // A number too large for long needs no test of its own: strtol returns the largest or smallest
  // long, which the range refuses. On failure rows keeps its old value.
  if (text.empty() || *end != '\0' || v < StationTable::kDefaultCapacity || v > StationTable::kMaxCapacity) return false;
  rows = static_cast<int>(v);
  return true;
}

const std::vector<OptionSpec>& OptionTable() {
  static const std::vector<OptionSpec> table = BuildTable();
  return table;
}

bool ParseOptions(const std::vector<std::string>& args, AppOptions& options, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inline_value = false;
    // A value in its own argument is consumed below, together with its option, so the path in
    // "--workdir /tmp/x" does not end up here.
    if (!name.empty() && name[0] == '/') {
      options.command_line += (options.command_line.empty() ? "" : " ") + name;
      continue;
    }
    // Only the first "=" splits, so "--com1=replay:log?loop=1" keeps the second one in its value.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_value = true;
    }
    const OptionSpec* option = FindOption(name);
    if (!option) {
      if (error) *error = "unknown option " + args[i];
      return false;
    }
    // The flag, not an empty value, tells whether one was given: "--keys=" passes an empty string
    // and leaves the next argument alone. Otherwise the next argument is taken whatever it looks
    // like, even another option's name.
    if (option->takes_value && !inline_value) {
      if (i + 1 >= args.size()) {
        if (error) *error = name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (!option->apply(options, value)) {
      if (error) *error = "bad value for " + name + ": " + Printable(value);
      if (error && !options.value_problem.empty()) *error += " (" + options.value_problem + ")";
      return false;
    }
  }
  return true;
}

std::string UsageText() {
  std::string text = "usage: tavro [options] [/N] [/EXT]\n";
  for (const OptionSpec& option : OptionTable())
    text += "  " + option.name + (option.takes_value ? " VALUE" : "") + "\n      " + option.help + "\n";
  text += "  /N    start without loading the backup\n  /EXT  use the configuration file CFIG860.EXT\n";
  text += "In the program: ? or F1 for help, F then Q (FILE Quit) to save and quit.\n";
  text += "Environment: TAVRO_APRSIS_PASSCODE (the APRS-IS passcode), TAVRO_HTTP_TOKEN (the web view's\n"
          "token for keys and messages, at least 16 characters), TAVRO_DATA_DIR (the data tree a new\n"
          "working directory is filled from), XDG_DATA_HOME (where the default one is).\n";
  return text;
}

}  // namespace tavro
