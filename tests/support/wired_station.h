// A whole wired station (the demo's configuration and installation tree) on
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

class WiredStationTest : public ::testing::Test {
 protected:
  WiredStationTest();
  ~WiredStationTest() override;
  // COM1 becomes the channel of uri, timed by the fake clock.
  void UseChannel(const std::string& uri);
  // A replay file with this content; its port URI.
  std::string ReplayUri(const std::string& content, const std::string& query = "");
  void StartUp();
  // Runs the loop for seconds of fake time.
  void RunFor(double seconds);

  TestStation ts;
  Station& st = ts.st;

 private:
  std::unique_ptr<SerialChannel> channel_;
  std::vector<std::string> temp_files_;
};

}  // namespace tavro::test
