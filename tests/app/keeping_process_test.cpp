// The real station program keeps what the operator entered and what it
// heard across restarts, kills and damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/demo.h"
#include "core/text.h"
#include "store/config.h"
#include "support/child_process.h"
#include "support/fake_platform.h"
#include "support/test_paths.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Searching backwards from position 0 can only match at the start of the line, so a "p," further
// along a row is not counted; the true or false result adds 1 or 0.
int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
  return n;
}

// A working directory of the installation tree; a configured station
// (with a TNC on COM1 when asked) unless configured is false.
struct Workdir {
  // The process id keeps test processes running side by side apart, and clearing the directory
  // first removes what an earlier process with the same id left. Unless configured, the
  // constructor returns before CFIG860.APZ is written, so the program starts as on its first day.
  explicit Workdir(const std::string& name, bool configured = true, bool tnc = false)
      : dir(fs::temp_directory_path() / ("tavro-keep-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(dir);
    fs::copy(TAVRO_SOURCE_DIR "/data", dir, fs::copy_options::recursive);
    if (!configured) return;
    test::TestStation t;
    ReadConfigText(t.st, DemoConfigText());
    // Flags in the settings are -1 for yes and 0 for no.
    t.st.settings.TncPresent = tnc ? -1 : 0;
    WriteAll(dir / "CFIG860.APZ", ConfigText(t.st));
  }
  ~Workdir() { fs::remove_all(dir); }
  std::string Backup() const { return test::ReadWholeFile(dir / "BAKS" / "BACKUP.BK"); }
  // The extension is given without its dot. Names come in whatever order the directory yields
  // them, and BAKS must already exist or the iterator throws.
  std::vector<std::string> Kept(const std::string& extension) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "BAKS"))
      if (e.path().extension() == "." + extension) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir;
};

// Nothing here ends or reaps the child when the struct goes away: whoever calls Start must also
// call Wait.
struct Process {
  pid_t pid = -1;
  fs::path err;
  // The exit status once it ended (killed after timeout_s: -2).
  int Wait(double timeout_s) { return test::AwaitExit(pid, timeout_s); }
  std::string Stderr() const { return test::ReadWholeFile(err); }
};

// The caller's options follow the fixed ones, and stderr goes to a file inside the working
// directory, so the Workdir must outlive both the process and the reading of its output.
Process Start(const Workdir& w, std::vector<std::string> extra) {
  std::vector<std::string> args = {TAVRO_BINARY_DIR "/src/tavro", "--headless", "--workdir", w.dir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  Process r;
  r.err = w.dir / "stderr.txt";
  r.pid = fork();
  if (r.pid == 0) {
    // The pointers lead into the strings of args, which must stay unchanged until execv; the
    // closing null pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen(r.err.c_str(), "w", stderr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves without running the test program's own exit
    // handlers in the forked copy, and 127 makes the wait for status 0 fail.
    _exit(127);
  }
  return r;
}

// Runs to its end; its stderr.
std::string RunFor(const Workdir& w, double seconds, std::vector<std::string> extra = {}) {
  extra.insert(extra.begin(), {"--run-for", std::to_string(seconds)});
  Process r = Start(w, extra);
  // The 60 seconds are a limit for a hung program, apart from the run time asked for. A timeout
  // gives -2 and fails the check, yet the stderr so far is still returned.
  EXPECT_EQ(r.Wait(60), 0);
  return r.Stderr();
}

TEST(KeepingProcess, FirstTimeAnswersAreThereAtTheNextStart) {
  Workdir w("firstrun", false);
  std::string keys = "{WAIT:0.5}k1abc";
  for (int i = 0; i < 12; ++i) keys += "{ENTER}";  // every other question takes its default
  RunFor(w, 4, {"--keys", keys});
  ASSERT_TRUE(fs::exists(w.dir / "CFIG860.APZ"));
  // The call was typed in small letters; the file must begin with it in capitals, followed by a
  // space.
  EXPECT_EQ(Left(test::ReadWholeFile(w.dir / "CFIG860.APZ"), 6), "K1ABC ");
  RunFor(w, 1.5, {"--text-dump", (w.dir / "screen.txt").string()});
  EXPECT_EQ(test::ReadWholeFile(w.dir / "screen.txt").find("CALLSIGN"), std::string::npos);
}

TEST(KeepingProcess, SettingsChangedByKeysAreAskedForAtQuitOrNamedOnStderr) {
  Workdir w("settings");
  const std::string before = test::ReadWholeFile(w.dir / "CFIG860.APZ");
  // INPUT MY Status, and the run ends by its time: one line names it.
  const std::string err = RunFor(w, 3, {"--keys", "{WAIT:0.8}IMSON THE AIR{ENTER}"});
  // The newline right after "status text" proves that no other setting is named after it.
  EXPECT_NE(err.find("tavro: settings not saved in CFIG860.APZ (SETUP SAVE keeps them): status text\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(test::ReadWholeFile(w.dir / "CFIG860.APZ"), before);
  // FILE Quit asks, and yes writes the file.
  const std::string asked = RunFor(w, 5, {"--keys", "{WAIT:0.8}IMSON THE AIR{ENTER}{WAIT:0.3}FQ{WAIT:0.3}Y{ENTER}{WAIT:0.3}{ENTER}"});
  EXPECT_EQ(asked.find("settings not saved"), std::string::npos) << asked;
  EXPECT_NE(test::ReadWholeFile(w.dir / "CFIG860.APZ").find("zON THE AIR\r\n"), std::string::npos);
}

// Each message is sent by a process of its own, so only files in the shared directory can carry
// the number on: 10, 11, 12. A counter starting afresh would give 10 three times.
TEST(KeepingProcess, MessageNumbersGoOnAcrossRuns) {
  Workdir w("numbers");
  for (const char* text : {"one", "two", "three"})
    RunFor(w, 2.5, {"--keys", std::string("{WAIT:0.8}SW2AAA{ENTER}") + text + "{ENTER}"});
  const std::string saved = w.Backup();
  EXPECT_NE(saved.find(":one    {10}\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(":two    {11}\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(":three    {12}\n"), std::string::npos) << saved;
}

TEST(KeepingProcess, AKilledStationKeepsMessagesItAcknowledgedAndTyped) {
  Workdir w("kill9", true, true);
  const fs::path feed = w.dir / "feed.txt";
  WriteAll(feed, "0.5\tW2AAA>APRS,WIDE1-1*::Q3DEMO   :are you there{42\n");
  Process r = Start(w, {"--com1", "replay:" + feed.string(), "--keys", "{WAIT:0.8}SW2AAA{ENTER}on my way{ENTER}"});
  // Must be long enough for the line fed at 0.5 s and the keys that begin at 0.8 s to be handled
  // and saved.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  // SIGKILL cannot be caught, so whatever the Backup holds was written while the station ran, not
  // on its way out.
  kill(r.pid, SIGKILL);
  r.Wait(10);
  const std::string saved = w.Backup();
  EXPECT_NE(saved.find("\nt,W2AAA    :are you there{42"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\ns,To W2AAA    :on my way"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\ne,end "), std::string::npos);  // a whole file
}

TEST(KeepingProcess, ADamagedByteIsToldAndEachDamagedFileKept) {
  Workdir w("damage");
  RunFor(w, 1, {"--keys", "{WAIT:0.5}SW2AAA{ENTER}seed{ENTER}"});
  std::string seed = w.Backup();
  std::string rows;
  // Padding the name to nine characters keeps a blank after it, so the search for "S20 " below
  // cannot hit S200.
  for (int i = 1; i <= 300; ++i) rows += "p," + Fit("S" + std::to_string(i), 9) + " @231200z3858.00N/07629.00W-x\n";
  const size_t at = seed.find("\np,") != std::string::npos ? seed.find("\np,") + 1 : seed.find("\na,") + 1;
  seed.insert(at, rows);
  // The file states its own number of p rows. It has to be raised from 0 to 300 along with the
  // inserted rows, or even the undamaged seed would not agree with itself.
  const size_t close = seed.find("p=0 ");
  ASSERT_NE(close, std::string::npos) << seed;
  seed.replace(close, 4, "p=300 ");
  std::string damaged = seed;
  // The search finds the newline, and one further is the row's type letter. The S20 row turns into
  // an "e," line: one line that cannot be used, and 299 p rows where 300 are stated, hence one
  // missing.
  damaged[damaged.find("\np,S20 ") + 1] = 'e';  // one byte
  for (int start = 1; start <= 2; ++start) {
    // The damaged text is put back for each start because the run before has saved a whole Backup
    // over it. After the second start two .BAD copies must exist, so the first was not
    // overwritten.
    WriteAll(w.dir / "BAKS" / "BACKUP.BK", damaged);
    const std::string err = RunFor(w, 1.5);
    EXPECT_NE(err.find("tavro: Backup BAKS\\BACKUP.BK: damaged (1 line(s) not usable, 1 missing or cut); kept as BAKS\\BACKUP-"),
              std::string::npos)
        << err;
    EXPECT_EQ(CountLines(w.Backup(), "p,"), 299);  // every other row came back and was saved
    EXPECT_EQ(w.Kept("BAD").size(), static_cast<size_t>(start));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next copy's name is a second later
  }
  for (const std::string& name : w.Kept("BAD")) EXPECT_EQ(test::ReadWholeFile(w.dir / "BAKS" / name), damaged) << name;
  // The file as written is whole: nothing is said.
  WriteAll(w.dir / "BAKS" / "BACKUP.BK", seed);
  EXPECT_EQ(RunFor(w, 1).find("Backup"), std::string::npos);
}

TEST(KeepingProcess, TheTableSizeIsKeptAndALargerBackupIsNeverLost) {
  Workdir w("stations");
  std::string big = "l,Q3DEMO    231200 >listening\n";
  for (int i = 1; i <= 19990; ++i) big += "p," + Fit("S" + std::to_string(i), 9) + " @231200z3858.00N/07629.00W-x\n";
  WriteAll(w.dir / "BAKS" / "BACKUP.BK", big);
  RunFor(w, 2, {"--stations", "20000"});
  EXPECT_EQ(CountLines(w.Backup(), "p,"), 19990);
  // A plain start keeps the size given before.
  RunFor(w, 2);
  EXPECT_EQ(CountLines(w.Backup(), "p,"), 19990);
  test::TestStation t;
  ReadConfigText(t.st, test::ReadWholeFile(w.dir / "CFIG860.APZ"));
  // The size is read back from the configuration file, which is how the plain start above knew it
  // without the option.
  EXPECT_EQ(t.st.table.ConfiguredCapacity, 20000);
  // A smaller table asked for: what does not fit is kept in a copy.
  const std::string err = RunFor(w, 2, {"--stations", "306"});
  EXPECT_NE(err.find("19990 stations for a table of 306"), std::string::npos) << err;
  EXPECT_EQ(CountLines(w.Backup(), "p,"), 306);
  // Exactly one copy also shows that the two runs with room for all 19990 rows made none. It is an
  // ASSERT because the next line takes element 0.
  ASSERT_EQ(w.Kept("BIG").size(), 1u);
  EXPECT_EQ(CountLines(test::ReadWholeFile(w.dir / "BAKS" / w.Kept("BIG")[0]), "p,"), 19990);
}

}  // namespace
}  // namespace tavro
