// tavro: the APRS station.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "tavro_version.h"

// Refused options go to stderr with exit status 2. Help is tested before version, so it wins when
// both are set, and neither starts the station; otherwise RunStation's result is the exit status.
int main(int argc, char** argv) {
  tavro::AppOptions options;
  std::string error;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!tavro::ParseOptions(args, options, &error)) {
    std::fprintf(stderr, "tavro: %s; see tavro --help\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(tavro::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tavro %s\n", tavro::kVersion);
    return 0;
  }
  return tavro::RunStation(options);
}
