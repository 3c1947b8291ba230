/*
 * Checks how command-line words become an AppOptions, which port URIs are turned away by their
 * form, what the usage text mentions, and how a working directory is filled from a data tree. The
 * parsing tests hand ParseOptions a word list, an options object and an error string, then read
 * the fields or the message. The working-directory test runs PrepareWorkdir on real files below
 * the system's temporary directory and removes them at its end.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/run.h"

namespace tavro {
namespace {

TEST(Options, ParsesTheTableAndTheConfigurationSwitch) {
  AppOptions o;
  std::string error;
  // A value may be the next word or be joined with "=", as --run-for=2.5 shows. "/N" is no option
  // of this parser and goes on into command_line. com is indexed by the port number itself, so
  // --com2 fills com[2].
  ASSERT_TRUE(ParseOptions({"--workdir", "/tmp/w", "--headless", "--run-for=2.5", "/N", "--com2", "tcp://h:1", "--demo"}, o, &error))
      << error;
  EXPECT_EQ(o.workdir, "/tmp/w");
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.run_for_s, 2.5);
  EXPECT_EQ(o.command_line, "/N");
  EXPECT_EQ(o.com[2], "tcp://h:1");
  EXPECT_TRUE(o.demo);
  EXPECT_EQ(o.stations, 0);
  ASSERT_TRUE(ParseOptions({"--stations", "20000"}, o, &error)) << error;
  EXPECT_EQ(o.stations, 20000);
}

TEST(Options, RejectsUnknownOptionsAndBadValues) {
  // 305 and 50001 fail on size, while 20000 passes above. "2e4" would be 20000 as a floating
  // number, but a count has to be plain digits.
  const std::vector<std::vector<std::string>> bad = {
      {"--nosuch"}, {"--run-for"}, {"--run-for", "soon"}, {"--run-for", "-1"}, {"--workdir="},
      {"--stations", "305"}, {"--stations", "50001"}, {"--stations", "2e4"}, {"--stations"},
  };
  for (const auto& args : bad) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, o, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// A port URI that names no channel is refused with its reason; one that is
// well formed passes, whether or not it will open.
TEST(Options, PortUrisAreCheckedForFormOnly) {
  struct Case {
    const char* uri;
    const char* reason;  // "" when accepted
  } cases[] = {
      {"foo://bar", "unknown port form"},
      {"kiss-tcp://", "expected kiss-tcp://host:port"},
      {"kiss-tcp://127.0.0.1", "expected kiss-tcp://host:port"},
      {"tcp://host:99999", "expected tcp://host:port"},
      {"aprs-is://rotate.aprs2.net", "expected aprs-is://host:port"},
      {"replay:", "expected replay:FILE"},
      {"kiss:COM1", "expected kiss:/dev/DEVICE"},
      {"tcp://a:1\r\nCOM2=x", "control characters"},
      {"/dev/nonexistent", ""},
      {"replay:/missing.txt", ""},
      {"tcp://nosuchhost.invalid:8001", ""},
      {"kiss-tcp://[::1]:8001", ""},
      {"aprs-is://127.0.0.1:14580?filter=r/39/-76/50", ""},
  };
  for (const Case& c : cases) {
    AppOptions o;
    std::string error;
    const bool ok = ParseOptions({"--com1", c.uri}, o, &error);
    EXPECT_EQ(ok, std::string(c.reason).empty()) << c.uri;
    // find("") gives 0, so an accepted URI passes here whatever the message; the check on ok
    // decides those cases.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.uri << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);  // one line
  }
}

TEST(Options, HelpNamesTheKeysForHelpAndQuitting) {
  const std::string usage = UsageText();
  EXPECT_NE(usage.find("F1 for help"), std::string::npos);
  EXPECT_NE(usage.find("FILE Quit"), std::string::npos);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(Workdir, FirstStartCopiesTheDataTreeAndLaterStartsLeaveItAlone) {
  namespace fs = std::filesystem;
  // The process id keeps two runs at the same time out of each other's tree.
  const fs::path root = fs::temp_directory_path() / ("tavro-workdir-test-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data" / "MAPS");
  std::ofstream(root / "data" / "MAPS" / "A.MAP") << "map";
  const std::string dir = (root / "work" / "tavro").string();
  std::string error;
  ASSERT_TRUE(PrepareWorkdir(dir, (root / "data").string(), &error)) << error;
  EXPECT_TRUE(fs::exists(fs::path(dir) / "MAPS" / "A.MAP"));
  // One copied file is taken away and one new file put in, so a second copy would show by A.MAP
  // coming back.
  fs::remove(fs::path(dir) / "MAPS" / "A.MAP");
  std::ofstream(fs::path(dir) / "MINE.TXT") << "kept";
  ASSERT_TRUE(PrepareWorkdir(dir, (root / "data").string(), &error));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "MAPS" / "A.MAP"));  // not copied over again
  EXPECT_TRUE(fs::exists(fs::path(dir) / "MINE.TXT"));
  // A plain file in the place of a parent directory makes creation fail for any user, even one
  // whom permissions would not stop.
  std::ofstream(root / "file") << "x";
  EXPECT_FALSE(PrepareWorkdir((root / "file" / "sub").string(), (root / "data").string(), &error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(root);
}

// A port URI that names no channel is refused with its reason; one that is
// well formed passes, whether or not it will open.
}  // namespace
}  // namespace tavro
