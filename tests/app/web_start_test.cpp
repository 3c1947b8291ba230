// Turning the web view on: the option and the ports file's HTTP line, and
// the starts that are refused (an open address without a token, a token
// that can be guessed, an address that is none).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/peer_support.h"
#include "support/child_process.h"
#include "support/test_paths.h"

namespace tavro::test {
namespace {

struct StationRun {
  int status = -1;  // exit status; -1 when it did not exit by itself
  std::string log;
};

StationRun RunStation(const std::string& dir, const std::vector<std::string>& args, const char* token) {
  if (token) setenv("TAVRO_HTTP_TOKEN", token, 1);
  else unsetenv("TAVRO_HTTP_TOKEN");
  const pid_t pid = StartStation(dir, "replay:/dev/null", "", 2, args);
  StationRun run;
  run.status = std::max(AwaitExit(pid, 15), -1);
  run.log = ReadWholeFile(dir + "/run.log");
  return run;
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  const char* token;
  const char* says;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class WebStartRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(WebStartRefused, SaysWhyAndDoesNotRun) {
  const Refusal& r = GetParam();
  const std::string dir = PrepareStation("Q3AAA");
  ASSERT_FALSE(dir.empty());
  const StationRun run = RunStation(dir, r.args, r.token);
  EXPECT_NE(run.status, 0) << run.log;
  EXPECT_NE(run.status, -1) << run.log;
  EXPECT_NE(run.log.find(r.says), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("web view on"), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(
    WebView, WebStartRefused,
    ::testing::Values(
        Refusal{"OpenAddressWithoutToken", {"--http", "0.0.0.0:0"}, nullptr, "needs TAVRO_HTTP_TOKEN"},
        Refusal{"ShortToken", {"--http", "0"}, "short", "too short"},
        Refusal{"TokenWithABlank", {"--http", "0"}, "a token with blanks in it", "visible ASCII"},
        Refusal{"NoAddress", {"--http", "somewhere:80"}, nullptr, "bad value for --http"},
        Refusal{"NoPort", {"--http", "99999"}, nullptr, "bad value for --http"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ports file's HTTP line starts the view, and saving the ports (a
// --com1 given) keeps it.
TEST(WebStart, PortsFileLineStartsTheViewAndIsKept) {
  const std::string dir = PrepareStation("Q3AAA");
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/PORTS.CFG") << "COM1=replay:/dev/null\r\nHTTP=127.0.0.1:0\r\n";
  const StationRun run = RunStation(dir, {}, "ports-file-token-0123456789");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("web view on http://127.0.0.1:"), std::string::npos) << run.log;
  EXPECT_NE(ReadWholeFile(dir + "/PORTS.CFG").find("HTTP=127.0.0.1:0"), std::string::npos);
  EXPECT_EQ(run.log.find("ports-file-token"), std::string::npos);
}

}  // namespace
}  // namespace tavro::test
