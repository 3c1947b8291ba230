/*
 * Checks that a station's tables survive being written as tagged text lines and read back, and
 * that damaged input costs the bad rows but not the good ones around them. BackupStation supplies
 * a station on in-memory files with scripted answers, and FillEverySection gives it recognisable
 * rows. Many tests then save with SaveBackup or BackupText and read the text into a second
 * station, so what is found there came through the text. What a read restores depends on whose
 * backup it is, whether the tables already hold rows and which file is named. The history log, the
 * monitor log and the message tables are covered at the end.
 */
#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "map/map_state.h"
#include "msg/msg_state.h"
#include "rx/rx_state.h"
#include "store/backup_dialogs.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "store/file_path.h"
#include "store/history_log.h"
#include "store/store_state.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"

namespace tavro {
namespace {

using test::ScriptedAnswers;
using test::TestStation;

size_t At(int i) { return static_cast<size_t>(i); }

// The own call goes into row 0 of both StationLine and StatusLines, and a reader with the same
// call treats the backup as its own. LocalStamp is fixed because it ends up in file names: 231415
// gives BK231415.BK, TK231415.HST and BL231415.LOG.
struct BackupStation : TestStation {
  BackupStation(const std::string& own = "N0CALL-9") {
    for (const char* dir : {"BAKS", "HSTS", "LOGS", "SYSTEM"}) fake.files.MakeDir(dir);
    st.map.MapLock = 0;  // redraws keep the empty resident slot: no map files here
    st.table.StationLine[0] = Fit(own + " @231200z3859.00N/07629.00W-Home", 80);
    st.table.StatusLines[0] = Fit(own + " 231200 >On the air", 80);
    st.core.LocalStamp = "231415";
    answers.Install(st);
  }
  std::string File(const std::string& name) { return fake.files.Read(name); }
  ScriptedAnswers answers;
};

// Distinct rows in every section, so a lost or shifted row shows.
void FillEverySection(Station& st) {
  StationTable& t = st.table;
  st.map.MapCenterLat = 38.5;
  st.map.MapCenterLon = -77.25;
  st.map.MapRange = 16;
  t.StatusCount = 3;
  t.StationCount = 4;
  for (int i = 1; i <= 3; ++i) t.StatusLines[At(i)] = Fit("ST" + std::to_string(i) + "       231200 >status " + std::to_string(i), 80);
  for (int i = 1; i <= 4; ++i) {
    const std::string call = Fit("K" + std::to_string(i) + "ABC", 9);
    t.StationLine[At(i)] = Fit(call + " @231200z3859.0" + std::to_string(i) + "N/07629.00W>comment " + std::to_string(i), 80);
    t.StationPath[At(i)] = Fit("WIDE" + std::to_string(i) + "-1,WIDE2-1", 50);
    t.StationCounters[At(i)] = Fit("counter " + std::to_string(i), 23);
  }
  t.StationCounters[0] = Fit("own counters", 23);
  // Column 11, counted from 1, is the type character: nine columns of call and a space come before
  // it. Rows 3 and 4 get the two characters that the reader turns back into '*'; rows 1 and 2 keep
  // '@' and must return unchanged.
  SetChar(t.StationLine[3], 11, '+');
  SetChar(t.StationLine[4], 11, '_');
  t.MonitorCount = 2;
  t.MonitorLinesAdded = 2;
  t.MonitorLines[1] = Fit("MON1      231200 :first", 80);
  t.MonitorLines[2] = Fit("MON2      231201 >second", 80);
  for (int i = 1; i <= 40; ++i) st.table.TrafficLines[At(i)] = Fit("traffic " + std::to_string(i), 80);
  // Row 7 is the newest of the 40-row ring, so the oldest is row 8. Saved from oldest to newest,
  // rows 8 to 40 come back as 1 to 33 and rows 1 to 7 as 34 to 40.
  st.table.TrafficIndex = 7;
  for (int i = 0; i <= 9; ++i) st.rx.ResourceLines[At(i)] = Fit("resource " + std::to_string(i), 70);
}

TEST(Backup, RoundTripRestoresEverySectionOfTheOwnStation) {
  BackupStation a;
  FillEverySection(a.st);
  SaveBackup(a.st, "BAKS\\BACKUP.BK");
  const std::string text = a.File("BAKS\\BACKUP.BK");
  // Numbers are written with a trailing space, and a positive one also has a leading space where
  // the minus sign would stand.
  EXPECT_EQ(Left(text, 26), "v,2\nc, 38.5 ,-77.25 , 16 \n");
  // The end tag gives a count for each section. Here l is 4 because the own status line is written
  // ahead of the three others, and n is 5 because the own counters in row 0 are included.
  EXPECT_TRUE(text.ends_with("\ne,end c=1 l=4 d=4 s=0 t=0 m=1 p=4 a=2 r=40 n=5 x=10\n")) << text;

  BackupStation b;
  b.fake.files.Write("BAKS\\BACKUP.BK", text);
  ReadBackup(b.st, "BACKUP.BK");
  const StationTable& t = b.st.table;
  EXPECT_EQ(b.st.map.MapCenterLat, 38.5);
  EXPECT_EQ(b.st.map.MapCenterLon, -77.25);
  EXPECT_EQ(b.st.map.MapRange, 16);
  ASSERT_EQ(t.StatusCount, 3);  // the own status line was recognised and dropped
  ASSERT_EQ(t.StationCount, 4);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.StatusLines[At(i)], a.st.table.StatusLines[At(i)]);
  for (int i = 1; i <= 4; ++i) {
    std::string want = a.st.table.StationLine[At(i)];
    if (i >= 3) SetChar(want, 11, '*');  // own and killed objects come back steady
    EXPECT_EQ(t.StationLine[At(i)], want) << i;
    EXPECT_EQ(t.StationPath[At(i)], a.st.table.StationPath[At(i)]) << i;
  }
  // Starts at 0, unlike the loops above, because the own station's counters are restored too.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(t.StationCounters[At(i)], a.st.table.StationCounters[At(i)]) << i;
  ASSERT_EQ(t.MonitorCount, 2);
  EXPECT_EQ(t.MonitorLines[2], a.st.table.MonitorLines[2]);
  // The traffic ring comes back in order, its newest row last.
  EXPECT_EQ(b.st.table.TrafficIndex, 40);
  EXPECT_EQ(RTrim(b.st.table.TrafficLines[1]), "traffic 8");
  EXPECT_EQ(RTrim(b.st.table.TrafficLines[40]), "traffic 7");
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(b.st.rx.ResourceLines[At(i)], a.st.rx.ResourceLines[At(i)]);
  EXPECT_EQ(b.Notice(), "");
  // The value after reading the main backup; a file of another name leaves 0, as the hand-made one
  // below shows.
  EXPECT_EQ(b.st.map.FadeMinutes, 80);
}

TEST(Backup, AnotherStationKeepsItsOwnStatusAndAppendSkipsTrafficAndCounters) {
  BackupStation a;
  FillEverySection(a.st);
  const std::string text = BackupText(a.st);

  BackupStation other("W1XYZ");
  other.fake.files.Write("BAKS\\BACKUP.BK", text);
  ReadBackup(other.st, "BACKUP.BK");
  // Three status rows plus the writer's own line, which is dropped only when the reader has the
  // same call.
  EXPECT_EQ(other.st.table.StatusCount, 4);  // the first line is a foreign station's own status
  EXPECT_EQ(Left(other.st.table.StatusLines[1], 8), "N0CALL-9");
  EXPECT_EQ(other.st.table.StationCount, 4);
  EXPECT_EQ(RTrim(other.st.table.TrafficLines[40]), "traffic 7");

  // Appending the same file again: rows after the existing ones, no
  // traffic or counters.
  other.st.table.TrafficLines[1] = Fit("kept", 80);
  other.st.table.StationCounters[1] = Fit("kept", 23);
  // The same call as before now appends, because the tables already hold rows. Four stations
  // become eight, so row 5 is the first one added and must equal row 1.
  ReadBackup(other.st, "BACKUP.BK");
  EXPECT_EQ(other.st.table.StationCount, 8);
  EXPECT_EQ(other.st.table.StatusCount, 8);
  EXPECT_EQ(other.st.table.MonitorCount, 4);
  EXPECT_EQ(other.st.table.StationLine[5], other.st.table.StationLine[1]);
  EXPECT_EQ(other.st.table.StationPath[5], other.st.table.StationPath[1]);
  EXPECT_EQ(RTrim(other.st.table.TrafficLines[1]), "kept");
  EXPECT_EQ(RTrim(other.st.table.StationCounters[1]), "kept");
}

TEST(Backup, HandMadeFilesClearTablesAndStopAtTheEndTag) {
  BackupStation s;
  FillEverySection(s.st);
  // The z tag empties the tables filled above, a q line is passed over, and reading stops at e, so
  // W2CCC is not taken and two stations remain. Neither the unknown tag nor an end tag without
  // counts is reported as damage.
  s.fake.files.Write("BAKS\\HAND.BK",
                     "z,\np,W2AAA     >231200z4000.00N/07600.00W-x\n"
                     "q,ignored line\np,W2BBB     >231200z4000.00N/07600.00W-y\ne,\np,W2CCC\n");
  ReadBackup(s.st, "HAND");
  ASSERT_EQ(s.st.table.StationCount, 2);
  EXPECT_EQ(Left(s.st.table.StationLine[2], 5), "W2BBB");
  EXPECT_EQ(s.st.table.StatusCount, 0);
  EXPECT_EQ(s.st.map.FadeMinutes, 0);  // not the main backup: fading off
  EXPECT_EQ(s.Notice(), "");
  EXPECT_TRUE(s.fake.files.Exists("BAKS\\HAND.BK"));
}

TEST(Backup, FullSectionsOverwriteTheirLastRow) {
  BackupStation s;
  std::string text;
  for (int i = 1; i <= 400; ++i) text += "p,S" + std::to_string(i) + "\n";
  for (int i = 1; i <= 15; ++i) text += "x,res" + std::to_string(i) + "\n";
  ReadBackupText(s.st, text);
  // The table holds 306 stations. S307 to S400 each replace row 306, so S400 is left there and
  // S305 is untouched in the row before.
  EXPECT_EQ(s.st.table.StationCount, 306);
  EXPECT_EQ(RTrim(s.st.table.StationLine[306]), "S400");
  EXPECT_EQ(RTrim(s.st.table.StationLine[305]), "S305");
  // Resource rows behave differently when full: res1 to res10 fill slots 0 to 9, and the five that
  // follow leave slot 9 as it was.
  EXPECT_EQ(RTrim(s.st.rx.ResourceLines[9]), "res10");
}

TEST(Backup, SavedFileNameSavesOnAnEmbeddedSaveTag) {
  BackupStation s;
  // An f line saves what has been read up to that point, so COPY.BK holds W2AAA but not W2BBB,
  // which comes after it.
  s.fake.files.Write("BAKS\\IN.BK", "p,W2AAA\nf,COPY.BK\np,W2BBB\nf,..\\ESCAPE.BK\n");
  ReadBackup(s.st, "IN.BK");
  EXPECT_NE(s.File("BAKS\\COPY.BK").find("p,W2AAA\n"), std::string::npos);
  EXPECT_EQ(s.File("BAKS\\COPY.BK").find("W2BBB"), std::string::npos);
  EXPECT_FALSE(s.fake.files.Exists("ESCAPE.BK"));
  EXPECT_NE(s.Notice().find("damaged"), std::string::npos);  // the name that leaves BAKS is damage
}

TEST(FilePath, BareNamesGainFolderAndExtension) {
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {
      {"BACKUP", "BAKS\\BACKUP.BK"},   {"BACKUP.BK", "BAKS\\BACKUP.BK"}, {"C:FOO", "C:FOO.BK"},
      {"\\ROOT.BK", "\\ROOT.BK"},      {"..\\UP.BK", "..\\UP.BK"},       {"", "BAKS\\"},
      {"A.B", "BAKS\\A.B.BK"},         {"TK231415", "BAKS\\TK231415.BK"},
  };
  // A name with a drive or a backslash keeps its own folder, and only a missing .BK is added, so
  // A.B becomes A.B.BK. The function completes names without judging them: ..\UP.BK comes back
  // unchanged, so the refusal of such names in a save happens elsewhere.
  for (const Case& c : cases) EXPECT_EQ(CompleteFilePath(c.name, "BAKS", "BK"), c.want) << c.name;
}

struct SaveCase {
  const char* answer;
  // Goes into LogEnabled, where 0 is off and -1 is on.
  int logging;
  const char* backup;  // file expected, "" none
  bool logs;           // history and monitor log written
};

class SaveNames : public ::testing::TestWithParam<SaveCase> {};

// Types one answer at the filename question and checks which files appear. The five history rows
// and the monitor rows from FillEverySection give the two logs something to write.
TEST_P(SaveNames, WritesTheNamedBackupAndLogsWhenAsked) {
  const SaveCase& c = GetParam();
  BackupStation s;
  FillEverySection(s.st);
  s.st.settings.LogEnabled = c.logging;
  s.st.core.HistoryCount = 5;
  for (int i = 1; i <= 5; ++i) s.st.core.HistoryBuffer[At(i)] = Fit("H" + std::to_string(i), 80);
  s.answers.answers.push_back(c.answer);
  SaveAsStamped(s.st);
  EXPECT_EQ(s.answers.asked.at(0), "Enter filename (B=BACKUP) ");
  if (*c.backup) {
    EXPECT_TRUE(s.fake.files.Exists(c.backup)) << c.answer;
    // A save empties the history buffer even where no history file is expected, as for B with
    // logging off.
    EXPECT_EQ(s.st.core.HistoryCount, 0) << c.answer;
  }
  EXPECT_EQ(s.fake.files.Exists("HSTS\\TK231415.HST"), c.logs) << c.answer;
  EXPECT_EQ(s.fake.files.Exists("LOGS\\BL231415.LOG"), c.logs) << c.answer;
  if (c.logs) {
    EXPECT_EQ(s.File("HSTS\\TK231415.HST"), "H1\nH2\nH3\nH4\nH5\n");
  }
  EXPECT_EQ(s.st.store.SaveHistoryToo, 0);
}

// B means the main backup and writes the logs only when logging is on. An empty answer takes the
// stamped name, and it and a typed name write the logs even with logging off. N writes no logs,
// even with logging on.
INSTANTIATE_TEST_SUITE_P(Backup, SaveNames,
                         ::testing::Values(SaveCase{"B", 0, "BAKS\\BACKUP.BK", false},
                                           SaveCase{"", 0, "BAKS\\BK231415.BK", true},
                                           SaveCase{"MINE", 0, "BAKS\\MINE.BK", true},
                                           SaveCase{"B", -1, "BAKS\\BACKUP.BK", true},
                                           SaveCase{"N", -1, "", false}));

TEST(Backup, MissingFolderKeepsTheDataInMemory) {
  BackupStation s;
  s.fake.files.dirs.clear();
  s.st.settings.LogEnabled = -1;
  s.st.core.HistoryCount = 3;
  SaveBackup(s.st, "BAKS\\BACKUP.BK");
  EXPECT_FALSE(s.fake.files.Exists("BAKS\\BACKUP.BK"));
  // The rows must stay in memory when the backup cannot be written, so the buffer may not be
  // emptied ahead of a successful write. The failure does not reach the caller as an exception; it
  // is left in LastError.
  EXPECT_EQ(s.st.core.HistoryCount, 3);
  EXPECT_EQ(s.st.core.LastError, 76);
}

TEST(Backup, QuitSavesTheMainBackupWithoutAsking) {
  BackupStation s;
  FillEverySection(s.st);
  SaveOnQuit(s.st);
  EXPECT_TRUE(s.answers.asked.empty());
  // Holds only if saving changes nothing that goes into the text, since BackupText is built again
  // here after the save.
  EXPECT_EQ(s.File("BAKS\\BACKUP.BK"), BackupText(s.st));
  // FILE Quit offers the name first.
  s.st.core.LastKey = "Q";
  s.answers.answers.push_back("LAST");
  SaveOnQuit(s.st);
  EXPECT_EQ(s.answers.asked.size(), 1u);
  EXPECT_TRUE(s.fake.files.Exists("BAKS\\LAST.BK"));
}

TEST(Backup, LoadEmptiesTheTablesAndAppendAddsToThem) {
  BackupStation a;
  FillEverySection(a.st);
  BackupStation s;
  s.fake.files.Write("BAKS\\BACKUP.BK", BackupText(a.st));
  // The tables are filled before the load so that emptying can be seen: four stations afterwards
  // mean the old four went, where an append would give eight. The second argument of
  // ChooseBackupFile selects appending.
  FillEverySection(s.st);
  s.answers.answers = {"B"};
  ChooseBackupFile(s.st, false);
  EXPECT_EQ(s.answers.asked.at(0), "File to reload (B for BACKUP):");
  EXPECT_EQ(s.st.table.StationCount, 4);
  s.answers.answers = {"BACKUP"};
  ChooseBackupFile(s.st, true);
  EXPECT_EQ(s.st.table.StationCount, 8);
}

// Damaged files: every usable row comes back, the damage is told once and
// the file is kept aside so the next save does not write over it.
struct DamageCase {
  const char* what;
  std::string text;
  int stations;
};

std::string GoodRows() { return "p,W2AAA     >231200z4000.00N/07600.00W-a\nl,W2AAA     231200 >hello\n"; }

class DamagedBackup : public ::testing::TestWithParam<DamageCase> {};

// Whatever the damage, the same things must follow: good rows loaded, a notice, one .BAD copy
// identical to the input, the original still in place and a checkpoint requested. Each loaded row
// must also be exactly 80 characters, since the tables are addressed by column.
TEST_P(DamagedBackup, GoodRowsComeBackAndTheFileIsKeptAside) {
  const DamageCase& c = GetParam();
  BackupStation s;
  s.fake.files.Write("BAKS\\BACKUP.BK", c.text);
  ReadBackup(s.st, "BACKUP.BK");
  EXPECT_EQ(s.st.table.StationCount, c.stations) << c.what;
  EXPECT_NE(s.Notice().find("damaged"), std::string::npos) << c.what;
  // The screen shows what fits of what the terminal is told at start.
  EXPECT_EQ(Left(s.st.store.BackupNotice, 60), Left(Trim(s.Notice()), 60)) << c.what;
  // A copy is kept as it was; the file stays until the checkpoint asked
  // for writes what was read over it.
  const std::vector<std::string> kept = s.fake.files.List("BAKS\\BACKUP-*.BAD");
  ASSERT_EQ(kept.size(), 1u) << c.what;
  EXPECT_EQ(s.File("BAKS\\" + kept[0]), c.text) << c.what;
  EXPECT_EQ(s.File("BAKS\\BACKUP.BK"), c.text) << c.what;
  EXPECT_EQ(s.st.store.CheckpointNow, -1) << c.what;
  for (int i = 1; i <= s.st.table.StationCount; ++i) EXPECT_EQ(s.st.table.StationLine[At(i)].size(), 80u);
}

// Repeatable noise. The multiplier is odd, so every run of 256 steps yields each byte value once;
// the noise therefore contains NUL and newline bytes and breaks into several lines when read.
std::string Garbage() {
  std::string g;
  for (int i = 0; i < 5000; ++i) g.push_back(static_cast<char>((i * 7919) % 256));
  return g;
}

// The number is the count of stations that must load. A row cut off at the end of the file is not
// counted, which leaves 1; garbage or a 10 MiB row between two good blocks costs neither block,
// which gives 2. An unusable view line, or rows in the wrong order, does not stop the station row
// after it from loading.
INSTANTIATE_TEST_SUITE_P(
    Backup, DamagedBackup,
    ::testing::Values(DamageCase{"truncated", GoodRows() + "p,W2BBB     >2312", 1},
                      DamageCase{"garbage", GoodRows() + Garbage() + "\n" + GoodRows(), 2},
                      DamageCase{"long line", GoodRows() + "p," + std::string(10 << 20, 'A') + "\n" + GoodRows(), 2},
                      DamageCase{"bad view", "c,abc\n" + GoodRows(), 1},
                      DamageCase{"out of order", "x,r\nn,W2AAA    c\n" + GoodRows() + "c,1000,2000,-5\nd,WIDE\n", 1}),
    [](const auto& info) {
      // Test names in GoogleTest may not contain spaces, so they become underscores.
      std::string n = info.param.what;
      for (char& ch : n) if (ch == ' ') ch = '_';
      return n;
    });

TEST(Backup, NetworkSlaveReadsTheMastersFileAndLeavesItInPlace) {
  BackupStation master;
  FillEverySection(master.st);
  master.st.settings.LanPath = "LAN";
  master.fake.files.MakeDir("LAN");
  SaveBackup(master.st, "LAN\\BACKUP.BK");

  BackupStation slave("W1XYZ");
  slave.st.settings.LanPath = "LAN";
  slave.fake.files.MakeDir("LAN");
  // The cut row stands after the master's end tag, so it adds no station and the count stays at 4.
  slave.fake.files.Write("LAN\\BACKUP.BK", master.File("LAN\\BACKUP.BK") + "p,cut");
  ReadBackup(slave.st, "LAN\\BACKUP.BK");
  EXPECT_EQ(slave.st.table.StationCount, 4);
  EXPECT_TRUE(slave.fake.files.Exists("LAN\\BACKUP.BK"));
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// LocalStamp does not change during the test, so each write goes to the same file name and has to
// add to what is there.
TEST(HistoryFile, FlushesAndMonitorLogsInOneMinuteAddUp) {
  BackupStation s;
  s.st.settings.LogEnabled = -1;
  auto flush = [&](const std::string& row) {
    s.st.core.HistoryBuffer[1] = Fit(row, 80);
    s.st.core.HistoryCount = 1;
    FlushHistory(s.st);
  };
  flush("FIRST");
  flush("SECOND");
  EXPECT_EQ(s.File("HSTS\\TK231415.HST"), "FIRST\nSECOND\n");
  EXPECT_EQ(s.st.core.HistoryCount, 0);
  s.st.table.MonitorCount = 2;
  s.st.table.MonitorLines[1] = Fit("ONE", 80);
  s.st.table.MonitorLines[2] = Fit("TWO", 80);
  // The monitor log takes each line once, however often it is written.
  AddMonitorLine(s.st, "ONE");
  AddMonitorLine(s.st, "TWO");
  WriteMonitorLog(s.st);
  // No line was added since the call before, so this one must write nothing; the next call writes
  // THREE alone.
  WriteMonitorLog(s.st);
  AddMonitorLine(s.st, "THREE");
  WriteMonitorLog(s.st);
  EXPECT_EQ(s.File("LOGS\\BL231415.LOG"), "ONE\nTWO\nTHREE\n");
  EXPECT_EQ(RTrim(s.st.table.LastLoggedLine), "TWO");
  // Logging off: the ten oldest history rows make room, nothing is written.
  s.st.settings.LogEnabled = 0;
  s.st.core.HistoryCount = 12;
  for (int i = 1; i <= 12; ++i) s.st.core.HistoryBuffer[At(i)] = Fit("R" + std::to_string(i), 80);
  // R1 to R10 are dropped, and R11 and R12 move down to slots 1 and 2.
  FlushHistory(s.st);
  EXPECT_EQ(s.st.core.HistoryCount, 2);
  EXPECT_EQ(RTrim(s.st.core.HistoryBuffer[1]), "R11");
  EXPECT_EQ(s.File("HSTS\\TK231415.HST"), "FIRST\nSECOND\n");
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// Message tables of a station, as the message side keeps them.
struct MessageRows {
  std::vector<std::string> outgoing, received;
  void Put(Station& st) const {
    MsgState& m = st.msg;
    m.OutgoingCount = static_cast<int>(outgoing.size());
    for (size_t i = 0; i < outgoing.size(); ++i) m.OutgoingLines[i + 1] = outgoing[i];
    m.ReceivedCount = static_cast<int>(received.size());
    for (size_t i = 0; i < received.size(); ++i) m.ReceivedMessages[i + 1] = received[i];
  }
  static MessageRows Of(const Station& st) {
    const MsgState& m = st.msg;
    MessageRows rows;
    for (int i = 1; i <= m.OutgoingCount; ++i) rows.outgoing.push_back(m.OutgoingLines[static_cast<size_t>(i)]);
    for (int i = 1; i <= m.ReceivedCount; ++i) rows.received.push_back(m.ReceivedMessages[static_cast<size_t>(i)]);
    return rows;
  }
};

TEST(BackupMessages, OwnMessagesComeBackOnlyToTheSameStationsEmptyTables) {
  BackupStation a;
  MessageRows am;
  am.outgoing = {"W1XYZ    :hello{1"};
  am.received = {"W1XYZ    >N0CALL-9 :hi there{7"};
  am.Put(a.st);
  FillEverySection(a.st);
  const std::string text = BackupText(a.st);
  // Outgoing messages are written under s and received ones under t, without padding to 80
  // columns.
  EXPECT_NE(text.find("\ns,W1XYZ    :hello{1\nt,W1XYZ    >N0CALL-9 :hi there{7\n"), std::string::npos);

  BackupStation same;
  same.fake.files.Write("BAKS\\BACKUP.BK", text);
  ReadBackup(same.st, "BACKUP.BK");
  const MessageRows sm = MessageRows::Of(same.st);
  EXPECT_EQ(sm.outgoing, am.outgoing);
  EXPECT_EQ(sm.received, am.received);
  // A key is queued after messages came back; the other station below gets none of them and has no
  // key queued.
  EXPECT_EQ(same.st.core.QueuedKey, "R");

  BackupStation other("W1XYZ");
  other.fake.files.Write("BAKS\\BACKUP.BK", text);
  ReadBackup(other.st, "BACKUP.BK");
  const MessageRows om = MessageRows::Of(other.st);
  EXPECT_TRUE(om.outgoing.empty());
  EXPECT_TRUE(om.received.empty());
  EXPECT_EQ(other.st.core.QueuedKey, "");
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(Backup, RowsWithAnyBytesOfTheirPacketsComeBackWhole) {
  BackupStation a;
  a.st.table.StationCount = 2;
  std::string odd = Fit("Q3ABC     !241252z3900.00N/07630.00W-hel", 80);
  // The explicit length of 6 keeps the NUL byte and the x after it, where a plain C string would
  // end at the NUL. The bytes start at column 41, right after "hel".
  SetMid(odd, 41, std::string("\x01\x1c\x7f\xb0\0x", 6));
  std::string broken = Fit("Q3DEF     !241252z3900.00N/07630.00W-line", 80);
  SetChar(broken, 45, '\n');
  SetChar(broken, 46, '\r');
  a.st.table.StationLine[1] = odd;
  a.st.table.StationLine[2] = broken;
  BackupStation b;
  b.fake.files.Write("BAKS\\BACKUP.BK", BackupText(a.st));
  ReadBackup(b.st, "BACKUP.BK");
  EXPECT_EQ(b.Notice(), "");
  ASSERT_EQ(b.st.table.StationCount, 2);
  EXPECT_EQ(b.st.table.StationLine[1], odd);
  // The newline and carriage return in columns 45 and 46 come back as spaces. Written raw, the
  // newline would split the row in a file that holds one row to a line.
  EXPECT_EQ(Mid(b.st.table.StationLine[2], 38, 10), "line      ");
  EXPECT_TRUE(b.fake.files.Exists("BAKS\\BACKUP.BK"));
}

}  // namespace
}  // namespace tavro
