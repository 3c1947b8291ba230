// The real station program stopped by signals: the quit save runs, and no
// kill at any moment of a save leaves a backup that is not whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/demo.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/map_state.h"
#include "store/backup_write.h"
#include "store/config.h"
#include "support/child_process.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A working directory of the installation tree with a station that has no
// TNC, set up by the given change of its settings.
fs::path MakeWorkdir(const std::string& name, void (*change)(Station&) = nullptr) {
  fs::path dir = fs::temp_directory_path() / ("tavro-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::copy(TAVRO_SOURCE_DIR "/data", dir, fs::copy_options::recursive);
  test::TestStation t;
  ReadConfigText(t.st, DemoConfigText());
  t.st.settings.TncPresent = 0;
  if (change) change(t.st);
  WriteAll(dir / "CFIG860.APZ", ConfigText(t.st));
  return dir;
}

// A backup with every table full, and its rows one by one.
std::string FullBackup() {
  test::TestStation t;
  StationTable& tab = t.st.table;
  tab.StationLine[0] = Fit("Q3DEMO    @000000z3858.80N/07629.00W-", 80);
  tab.StatusLines[0] = Fit("Q3DEMO    000000 >listening", 80);
  t.st.map.MapCenterLat = 38.98;
  t.st.map.MapCenterLon = 76.48;
  t.st.map.MapRange = 16;
  for (int i = 1; i <= tab.StationCapacity; ++i) {
    tab.StationLine[static_cast<size_t>(i)] =
        Fit(Fit("S" + std::to_string(i), 9) + " @231200z3858.00N/07629.00W-station number " + std::to_string(i), 80);
    tab.StationPath[static_cast<size_t>(i)] = Fit("WIDE2-1 " + std::to_string(i), 50);
  }
  tab.StationCount = tab.StationCapacity;
  for (int i = 1; i <= 170; ++i) tab.StatusLines[static_cast<size_t>(i)] = Fit(Fit("S" + std::to_string(i), 9) + " 231200 >status", 80);
  tab.StatusCount = 170;
  return BackupText(t.st);
}

struct Child {
  pid_t pid = -1;
  int Wait(double timeout_s) { return test::AwaitExit(pid, timeout_s); }
};

Child Start(const fs::path& workdir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {TAVRO_BINARY_DIR "/src/tavro", "--headless", "--workdir", workdir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  Child c;
  c.pid = fork();
  if (c.pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return c;
}

// The station lines of a backup in order, "" when the file is not whole
// (its last lines are the ten resource lines).
std::vector<std::string> StationRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  int resources = 0;
  while (std::getline(in, line)) {
    if (line.rfind("p,", 0) == 0) rows.push_back(line);
    resources = line.rfind("x,", 0) == 0 ? resources + 1 : 0;
  }
  if (resources != 10 || text.empty() || text.back() != '\n') rows.clear();
  return rows;
}

TEST(ProcessSave, SignalsRunTheQuitSaveThatTheNextStartReads) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    fs::path dir = MakeWorkdir("signal");
    const std::string seed = FullBackup();
    WriteAll(dir / "BAKS" / "BACKUP.BK", seed);
    Child c = Start(dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(c.pid, sig);
    EXPECT_EQ(c.Wait(20), 0) << sig;
    const std::string saved = ReadAll(dir / "BAKS" / "BACKUP.BK");
    EXPECT_EQ(StationRows(saved), StationRows(seed)) << sig;
    EXPECT_FALSE(fs::exists(dir / "BAKS" / "BACKUP.BAD"));
    // "/N" starts without the backup: its save holds no stations.
    Child fresh = Start(dir, {"--run-for", "0.3", "/N"});
    EXPECT_EQ(fresh.Wait(20), 0);
    EXPECT_TRUE(StationRows(ReadAll(dir / "BAKS" / "BACKUP.BK")).empty());
    fs::remove_all(dir);
  }
}

TEST(ProcessSave, KillsDuringSavesNeverLeaveAPartBackup) {
  fs::path dir = MakeWorkdir("kill");
  const std::string seed = FullBackup();
  const std::vector<std::string> rows = StationRows(seed);
  WriteAll(dir / "BAKS" / "BACKUP.BK", seed);
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> start_ms(150, 400), save_us(0, 20000);
  for (int round = 0; round < 30; ++round) {
    Child c = Start(dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(start_ms(random)));
    kill(c.pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::microseconds(save_us(random)));
    kill(c.pid, SIGKILL);
    c.Wait(20);
    ASSERT_EQ(StationRows(ReadAll(dir / "BAKS" / "BACKUP.BK")), rows) << "round " << round;
    ASSERT_FALSE(fs::exists(dir / "BAKS" / "BACKUP.BAD")) << "round " << round;
  }
  // A start clears what killed saves left behind.
  Child clean = Start(dir, {"--run-for", "0.3"});
  EXPECT_EQ(clean.Wait(20), 0);
  for (const auto& e : fs::directory_iterator(dir / "BAKS"))
    EXPECT_EQ(e.path().filename().string().rfind(".BACKUP.BK.", 0), std::string::npos) << e.path();
  fs::remove_all(dir);
}

TEST(ProcessSave, NetworkSlaveShowsTheMastersStationsAfterOneExchange) {
  static fs::path shared;
  shared = fs::temp_directory_path() / ("tavro-lan-" + std::to_string(getpid()));
  fs::remove_all(shared);
  fs::create_directories(shared);
  fs::path master = MakeWorkdir("master", [](Station& st) {
    st.settings.LanBackupMode = "M";
    st.settings.LanInterval = 1;
    st.settings.LanPath = shared.string();
  });
  fs::path slave = MakeWorkdir("slave", [](Station& st) {
    st.settings.LanBackupMode = "S";
    st.settings.LanInterval = 1;
    st.settings.LanPath = shared.string();
  });
  const std::string seed = FullBackup();
  WriteAll(master / "BAKS" / "BACKUP.BK", seed);
  Child m = Start(master, {"--run-for", "20"});
  // The master writes at its first exchange, the slave reads at its own.
  for (int i = 0; i < 2000 && !fs::exists(shared / "BACKUP.BK"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(shared / "BACKUP.BK"));
  Child s = Start(slave, {"--run-for", "3", "/N"});
  EXPECT_EQ(s.Wait(30), 0);
  kill(m.pid, SIGTERM);
  EXPECT_EQ(m.Wait(30), 0);
  // The slave's own quit save holds what it last read from the master.
  EXPECT_EQ(StationRows(ReadAll(slave / "BAKS" / "BACKUP.BK")), StationRows(seed));
  EXPECT_EQ(StationRows(ReadAll(shared / "BACKUP.BK")), StationRows(seed));
  for (const fs::path& p : {master, slave, shared}) fs::remove_all(p);
}

TEST(ProcessSave, ObjectPlacedByKeysIsSavedAtTheEndOfTheRun) {
  fs::path dir = MakeWorkdir("object");
  // INPUT AddOBJ at the cursor: position as shown, name, symbol as it is,
  // course 90, speed 30, no comment, the current time, confirmed.
  Child c = Start(dir, {"--run-for", "4", "--keys",
                        "{WAIT:0.5}IA{ENTER}{ENTER}TEST{ENTER}{ENTER}90{ENTER}30{ENTER}{ENTER}{ENTER}Y"});
  EXPECT_EQ(c.Wait(30), 0);
  const std::string saved = ReadAll(dir / "BAKS" / "BACKUP.BK");
  const size_t at = saved.find("\np,TEST      +");
  ASSERT_NE(at, std::string::npos) << saved;
  EXPECT_EQ(saved.substr(at + 1 + 2 + 36, 9), "/090/030/");
  fs::remove_all(dir);
}

TEST(ProcessSave, FileSaveByKeysKeepsAStampedCopy) {
  fs::path dir = MakeWorkdir("filesave");
  const std::string seed = FullBackup();
  WriteAll(dir / "BAKS" / "BACKUP.BK", seed);
  // FILE Save with the offered name, then FILE Load of "B" (the main backup).
  Child c = Start(dir, {"--run-for", "4", "--keys", "{WAIT:0.5}FS{ENTER}{WAIT:0.5}FLB{ENTER}"});
  EXPECT_EQ(c.Wait(30), 0);
  std::vector<std::string> copies;
  for (const auto& e : fs::directory_iterator(dir / "BAKS")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("BK", 0) == 0) copies.push_back(name);
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].size(), std::string("BKddhhmm.BK").size());
  EXPECT_EQ(StationRows(ReadAll(dir / "BAKS" / copies[0])), StationRows(seed));
  EXPECT_EQ(StationRows(ReadAll(dir / "BAKS" / "BACKUP.BK")), StationRows(seed));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tavro
