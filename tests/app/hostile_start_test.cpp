// The station as a process, started on damaged or hostile working
// directories: it always ends, says on stderr what was wrong and where, and
// ends with a failure status only when it cannot run at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/demo.h"
#include "support/test_paths.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the shipped data with a good demo configuration, which the test
// then damages. The dump and the error text lie beside the working directory, not in it, so the
// station never meets them as files of its own.
class HostileStartTest : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tavro-hostile-XXXXXX";
    // mkdtemp writes the name it chose over the X's, so the template has to be a writable array.
    base_ = mkdtemp(tmpl);
    work_ = base_ / "work";
    fs::copy(test::SourceDir() + "/data", work_, fs::copy_options::recursive);
    Put("CFIG860.APZ", DemoConfigText());
  }
  void TearDown() override { fs::remove_all(base_); }

  void Put(const std::string& rel, const std::string& text) { std::ofstream(work_ / rel, std::ios::binary) << text; }

  // Runs the station for a second; its exit status (137 when it hung and
  // had to be killed).
  int Run(const std::string& args = "") {
    // The arguments go to the shell as they are, so a caller must quote what the shell would act
    // on. Both output files are named the same in every run: read them before the next one.
    const std::string command = "timeout -s KILL 120 " + std::string(TAVRO_BINARY_DIR) + "/src/tavro --headless --run-for 1 --workdir " +
                                work_.string() + " --text-dump " + (base_ / "dump.txt").string() + " " + args +
                                " >/dev/null 2>" + (base_ / "err.txt").string();
    const int status = std::system(command.c_str());
    // -1 stands for a shell that could not be started or was itself ended by a signal; no exit
    // status has that value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stderr() const { return test::ReadWholeFile(base_ / "err.txt"); }
  std::string Screen() const { return test::ReadWholeFile(base_ / "dump.txt"); }

  fs::path base_, work_;
};

TEST_F(HostileStartTest, MissingOrDamagedMapsNameTheFileAndFail) {
  struct Case {
    const char* what;
    std::function<void(HostileStartTest&)> damage;
    const char* says;
  } cases[] = {
      {"empty list", [](HostileStartTest& t) { t.Put("MAPLISTS/MAPLIST.APZ", ""); }, "MAPLISTS/MAPLIST.APZ lists no maps"},
      {"garbage list", [](HostileStartTest& t) { t.Put("MAPLISTS/MAPLIST.APZ", "\x01\xff\r\n* BEGIN *\r\n%%%,x,y\r\n"); },
       "MAPLISTS/MAPLIST.APZ lists no maps"},
      {"list of absent maps",
       [](HostileStartTest& t) { t.Put("MAPLISTS/MAPLIST.APZ", "38\r\n76\r\n16\r\n\r\n* BEGIN *\r\nNOSUCH,38,76,16\r\n"); },
       "MAPS/NOSUCH.MAP is missing"},
      {"cut list", [](HostileStartTest& t) { t.Put("MAPLISTS/MAPLIST.APZ", test::ReadWholeFile(t.work_ / "MAPLISTS/MAPLIST.APZ").substr(0, 60)); },
       "MAPLISTS/MAPLIST.APZ lists no maps"},
      {"no maps", [](HostileStartTest& t) { fs::remove_all(t.work_ / "MAPS"); }, ".MAP is missing in "},
  };
  for (const Case& c : cases) {
    // Every case needs an undamaged tree, since the one before may have emptied the list or
    // removed MAPS.
    SetUp();
    c.damage(*this);
    // Status 2 sets a refusal to start apart from a hang, which would give 137.
    EXPECT_EQ(Run(), 2) << c.what;
    EXPECT_NE(Screen().find("Can't find MAPS!  Did you use PKUNZIP -d when you installed TAVRO???"), std::string::npos)
        << c.what;
    const std::string err = Stderr();
    EXPECT_NE(err.find("tavro: cannot start without a map: "), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find("to restore the shipped maps, copy the MAPS and MAPLISTS folders of "), std::string::npos) << err;
    TearDown();
  }
  // gtest calls TearDown once more after the body, and the loop has already removed its last tree,
  // so this gives it one to remove.
  SetUp();
}

TEST_F(HostileStartTest, DamagedConfigurationStartsAndNamesItsLines) {
  std::string text = DemoConfigText();
  auto replace_line = [&](int number, const std::string& line) {
    size_t start = 0;
    for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
    text.replace(start, text.find("\r\n", start) - start, line);
  };
  // The order here is free, because a replacement keeps the number of lines; the message names
  // them in rising order.
  replace_line(19, "1e300,0,-1");
  replace_line(7, "38.98,-1e308,16");
  replace_line(5, "1e12,-1e11");
  Put("CFIG860.APZ", text);
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Stderr().find("tavro: CFIG860.APZ: lines 5, 7, 19 kept their defaults"), std::string::npos) << Stderr();
}

TEST_F(HostileStartTest, FifosInPlaceOfFilesAreNamedAndNotWaitedOn) {
  // mkfifo fails on a name that exists, so the good configuration has to go first.
  fs::remove(work_ / "CFIG860.APZ");
  ASSERT_EQ(mkfifo((work_ / "CFIG860.APZ").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((work_ / "PORTS.CFG").c_str(), 0600), 0);
  // Opening a FIFO to read normally blocks until someone writes, and nobody does here; a station
  // that waited would be killed and return 137.
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Stderr().find("tavro: ports not read: not a regular file: PORTS.CFG"), std::string::npos) << Stderr();
  EXPECT_NE(Stderr().find("tavro: CFIG860.APZ is not a regular file"), std::string::npos) << Stderr();
}

TEST_F(HostileStartTest, HostileReplayPortsEnd) {
  // Neither source runs dry: /dev/zero gives bytes without end and never a line end, and loop=1
  // starts the file over. The single quotes keep the shell from taking the & as the end of the
  // command.
  for (const std::string& uri : {std::string("replay:/dev/zero"), "'replay:" + (work_ / "DEMO/TRAFFIC.TPL").string() + "?speed=1000&loop=1'"}) {
    EXPECT_EQ(Run("--com1 " + uri), 0) << uri;
  }
  // A speed that is no finite number is refused on the command line.
  for (const std::string& uri : {"replay:" + (work_ / "DEMO/TRAFFIC.TPL").string() + "?speed=inf",
                                "'replay:" + (work_ / "DEMO/TRAFFIC.TPL").string() + "?speed=1e308&loop=1'"}) {
    // 1e308 still fits in a double, so the refusal expected here reaches further than infinity.
    EXPECT_EQ(Run("--com1 " + uri), 2) << uri;
    EXPECT_NE(Stderr().find("speed"), std::string::npos) << Stderr();
  }
}

TEST_F(HostileStartTest, StaleSaveTemporariesGoAtStart) {
  Put(".CFIG860.APZ.x1Y2z3", "half a save");
  // A file just written could belong to a save still going on, so this one is dated two hours
  // back.
  fs::last_write_time(work_ / ".CFIG860.APZ.x1Y2z3", fs::file_time_type::clock::now() - std::chrono::hours(2));
  Put(".profile.keepme", "not ours");
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(work_ / ".CFIG860.APZ.x1Y2z3"));
  // This name also ends in a dot and six characters, but it is not built on the name of a station
  // file, and it is new; a clean-up that went by the ending alone would take it.
  EXPECT_TRUE(fs::exists(work_ / ".profile.keepme"));
}

}  // namespace
}  // namespace tavro
