// A whole station (the demo's configuration and installation tree) on
// the fake platform, with a real port channel on COM1 when a test gives one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace tavro::test {

// The installation tree in the in-memory working directory.
void CopyDataTree(MemoryFiles& files);
// Only the shipped symbol glyphs, which the built-in values read.
void InstallGlyphs(MemoryFiles& files);

class DemoStation {
 public:
  DemoStation();
  virtual ~DemoStation();
  DemoStation(const DemoStation&) = delete;
  DemoStation& operator=(const DemoStation&) = delete;
  // COM1 becomes the channel of uri, timed by the fake clock.
  void UseChannel(const std::string& uri);
  // A replay file with this content; its port URI.
  std::string ReplayUri(const std::string& content, const std::string& query = "");
  void StartUp();
  // Runs the loop for seconds of fake time.
  void RunFor(double seconds);

  // COM1 becomes channel, already made.
  void UseChannel(std::unique_ptr<SerialChannel> channel);

  TestStation ts;
  Station& st = ts.st;

 private:
  std::unique_ptr<SerialChannel> channel_;
  std::vector<std::string> temp_files_;
};

class DemoStationTest : public ::testing::Test, public DemoStation {};

}  // namespace tavro::test
