// The web view in a real browser: a station hearing traffic over a KISS
// TNC serves its view, and headless Chromium (tests/app/web_browser_check.py)
// looks at the picture and the list, sends a message from the page, tries
// the commands without the token and downloads a station's GPX track,
// which gpsbabel must read back as the positions heard. The message must
// then go out on the TNC port.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/peer_support.h"
#include "support/test_paths.h"

namespace tavro::test {
namespace {

const char kToken[] = "browser-test-token-7f3a9c21";

// Traffic the peer's TNC hears, as a replay of monitor lines.
const std::vector<std::string> kHeard = {
    "Q3BBB>APRS,WIDE2-1:=3859.40N/07630.10W-PHG2360/Peer station",
    "Q3SAIL-8>APRS,Q3SVR*,WIDE2-1:=3858.17N/07628.17WY142/006/Sailing the bay",
    "Q3DEF-1>APRS,Q3KNT*,WIDE2-1:=3856.65N/07633.53W-PHG2360/Edgewater home",
    "Q3WX>APRS,Q3SVR*,WIDE2-1:!3859.44N/07631.27W_180/011g016t041r000p000P000h67b10135",
    "Q3SAIL-8>APRS,Q3SVR*,WIDE2-1:=3859.00N/07627.50WY090/005/Further on",
};
// Where Q3SAIL-8 was heard, in order: its track as the page links it.
const char kSailTrack[] = "38.969500,-76.469500 38.983333,-76.458333";

// The URL the station prints once its view listens; "" when it did not.
std::string AwaitViewUrl(const std::string& log, double timeout_s) {
  const std::string mark = "web view on ";
  for (double waited = 0; waited < timeout_s; waited += 0.1) {
    const std::string text = ReadWholeFile(log);
    if (const size_t at = text.find(mark); at != std::string::npos) {
      const size_t end = text.find_first_of(" \n", at + mark.size());
      return text.substr(at + mark.size(), end - at - mark.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

// Runs the check script with Debian's Python (where Debian's Selenium is,
// whatever python3 comes first on the PATH); its exit status, with what it
// printed.
int RunCheck(const std::string& url, std::string& output) {
  const std::string command = std::string("/usr/bin/python3 ") + TAVRO_SOURCE_DIR "/tests/app/web_browser_check.py" +
                              " --url " + url + " --token " + kToken +
                              " --station Q3SAIL-8 --to Q3BBB --text 'hello from the page'" +
                              " --track '" + kSailTrack + "'" +
                              " --screenshot " TAVRO_BINARY_DIR "/web-view.png 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WebBrowser, PageShowsTheStationAndSendsAMessageOnTheTncPort) {
  setenv("TAVRO_HTTP_TOKEN", kToken, 1);
  KissPeer peer("Q3BBB", 1, kHeard);
  const std::string dir = PrepareStation("Q3AAA");
  ASSERT_FALSE(dir.empty());
  const pid_t pid = StartStation(dir, "kiss-tcp://127.0.0.1:" + std::to_string(peer.port()), "", 120,
                                 std::vector<std::string>{"--http", "127.0.0.1:0"});
  ASSERT_GT(pid, 0);
  const std::string url = AwaitViewUrl(dir + "/run.log", 20);
  std::string output;
  const int status = url.empty() ? -1 : RunCheck(url, output);
  kill(pid, SIGTERM);
  AwaitStation(pid, 30);
  const std::string log = ReadWholeFile(dir + "/run.log");
  ASSERT_FALSE(url.empty()) << "the station never said where its view listens:\n" << log;
  // The script says 77 only when Chromium, its driver or Selenium is missing.
  if (status == 77) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output << "\nstation log:\n" << log;

  bool sent = false;
  std::string heard;
  for (const HeardLine& h : peer.Heard()) {
    heard += h.from + " " + h.line + "\n";
    sent = sent || (h.from == "Q3AAA" && h.line.find(":Q3BBB    :hello from the page{") != std::string::npos);
  }
  EXPECT_TRUE(sent) << "the TNC never carried the page's message:\n" << heard;
  EXPECT_EQ(log.find("ThreadSanitizer"), std::string::npos) << log;
  // The token is never written where the station keeps its files.
  EXPECT_EQ(log.find(kToken), std::string::npos);
}

}  // namespace
}  // namespace tavro::test
