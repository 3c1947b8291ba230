/*
 * Builds a station whose files, clock and platform are fakes, but whose COM1 can be a real channel
 * object. The constructor fills the in-memory files, a test may then attach a channel, often on a
 * replay file written here, and RunFor drives the main loop until the fake clock has moved far
 * enough. Replay files are real temporary files, kept until the station is destroyed.
 */
#include "support/demo_station.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/demo.h"
#include "station/main_loop.h"
#include "station/start_up.h"
#include "support/test_paths.h"

namespace tavro::test {

void CopyDataTree(MemoryFiles& files) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(SourceDir()) / "data";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      // The iterator yields a folder before its contents, and Write throws when the folder is not
      // known yet.
      files.MakeDir(relative);
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files.Write(relative, text.str());
  }
}

void InstallGlyphs(MemoryFiles& files) {
  files.MakeDir("SYSTEM");
  files.Write("SYSTEM\\CHARS.SYS", ReadWholeFile(std::filesystem::path(SourceDir()) / "data" / "SYSTEM" / "CHARS.SYS"));
}

DemoStation::DemoStation() {
  CopyDataTree(ts.fake.files);
  // Set after the copy, so it replaces a file of that key from the tree.
  ts.fake.files.files["CFIG860.APZ"] = DemoConfigText();
}

DemoStation::~DemoStation() {
  if (channel_) channel_->Close();
  for (const std::string& path : temp_files_) std::remove(path.c_str());
}

void DemoStation::UseChannel(const std::string& uri) { UseChannel(MakeSerialChannel(uri, ts.fake.clock)); }

void DemoStation::UseChannel(std::unique_ptr<SerialChannel> channel) {
  channel_ = std::move(channel);
  // The platform holds only a borrowed pointer; channel_ keeps the object alive.
  ts.fake.platform.com[1] = channel_.get();
}

std::string DemoStation::ReplayUri(const std::string& content, const std::string& query) {
  std::string path = (std::filesystem::temp_directory_path() / "tavro-replay-XXXXXX").string();
  // mkstemp creates the file and puts its final name into path, so the stream below opens it by
  // name.
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  std::ofstream(path, std::ios::binary) << content;
  temp_files_.push_back(path);
  return "replay:" + path + query;
}

void DemoStation::StartUp() { tavro::StartUp(st); }

void DemoStation::RunFor(double seconds) {
  // Monotonic time ignores the midnight wrap and changes of the set date, so a run may cross
  // either.
  const double end = ts.fake.clock.Monotonic() + seconds;
  MainLoop(st, [&] { return ts.fake.clock.Monotonic() >= end; });
}

}  // namespace tavro::test
