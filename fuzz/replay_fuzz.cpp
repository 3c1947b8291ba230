// Arbitrary bytes as a replay log, played by the replay port into the
// station's receive step while the clock runs. The first byte picks the
// speed and whether the log loops.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz_station.h"
#include "link_feed.h"
#include "platform/posix/replay_channel.h"

using tavro::fuzz::FuzzStation;

namespace {

std::string LogPath() {
  static const std::string path = "/tmp/tavro_replay_fuzz." + std::to_string(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const double speeds[] = {1, 2, 0.5, 1000, 0.001, 7.5, 100, 30};
  {
    std::FILE* f = std::fopen(LogPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  FuzzStation f;
  tavro::ReplayChannel replay(f.ts.fake.clock, LogPath(), speeds[data[0] & 7], data[0] & 8);
  replay.Open({});
  for (int step = 0; step < 40; ++step) {
    tavro::fuzz::ReceiveFromPort(f.st, replay, 400);
    double wait = replay.SecondsUntilData();
    if (wait < 0) break;
    f.ts.fake.clock.Advance(wait < 30 ? wait : 30);
  }
  replay.Describe();
  return 0;
}
