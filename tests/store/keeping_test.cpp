// What the station keeps on disk by itself: whole or damaged backups told
// apart, bounded copies, checkpoints, message numbers, unsaved settings and
// the escaped text of the logs.
#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/msg_state.h"
#include "platform/error.h"
#include "store/backup_dialogs.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "store/checkpoint.h"
#include "store/config.h"
#include "store/config_changes.h"
#include "store/log_text.h"
#include "store/store_state.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"

namespace tavro {
namespace {

using test::TestStation;

size_t At(int i) { return static_cast<size_t>(i); }

// Files in memory that count what is written to them.
class CountingFiles : public test::MemoryFiles {
 public:
  void Write(std::string_view path, std::string_view data) override {
    ++writes;
    bytes += data.size();
    MemoryFiles::Write(path, data);
  }
  int writes = 0;
  size_t bytes = 0;
};

// Files on which copies with this extension cannot be written.
class NoCopyFiles : public CountingFiles {
 public:
  void Write(std::string_view path, std::string_view data) override {
    if (path.size() > 4 && UCase(std::string(path.substr(path.size() - 4))) == ".BIG")
      throw PlatformError(errc::kBadFileName, std::string(path));
    CountingFiles::Write(path, data);
  }
};

struct KeepingStation : TestStation {
  KeepingStation() {
    fake.platform.files = &files;
    for (const char* dir : {"BAKS", "HSTS", "LOGS"}) files.MakeDir(dir);
    st.table.StationLine[0] = Fit("N0CALL    @231200z3859.00N/07629.00W-Home", 80);
    st.table.StatusLines[0] = Fit("N0CALL    231200 >On the air", 80);
  }
  void AddStations(int n) {
    for (int i = 1; i <= n; ++i)
      st.table.StationLine[At(i)] = Fit(Fit("S" + std::to_string(i), 9) + " @231200z3858.00N/07629.00W-station", 80);
    st.table.StationCount = n;
  }
  CountingFiles files;
};

// A whole backup of 301 stations, as this program writes it.
std::string Written301() {
  KeepingStation a;
  a.AddStations(301);
  return BackupText(a.st);
}

// The text with the line that begins with `from` changed by `change`.
std::string WithLine(std::string text, const std::string& from, const std::function<void(std::string&)>& change) {
  const size_t at = text.find("\n" + from) + 1;
  const size_t end = text.find('\n', at);
  std::string line = text.substr(at, end - at);
  change(line);
  return text.replace(at, end - at, line);
}

TEST(BackupWhole, DamageAndCutsAreToldFromWholeAndOlderFiles) {
  const std::string whole = Written301();
  struct Case {
    const char* what;
    std::string text;
    int stations;
    bool damaged;
  };
  const std::string older = whole.substr(4, whole.rfind("e,end") - 4);  // no opening or closing line
  const Case cases[] = {
      {"whole", whole, 301, false},
      {"older file", older, 301, false},
      // A row whose tag byte became the end tag: the rows after it still come back.
      {"end tag byte", WithLine(whole, "p,S20 ", [](std::string& l) { l[0] = 'e'; }), 300, true},
      {"other tag byte", WithLine(whole, "p,S20 ", [](std::string& l) { l[0] = 'q'; }), 300, true},
      {"cut at a line end", whole.substr(0, whole.find("\np,S200 ") + 1), 199, true},
      {"closing line lost", whole.substr(0, whole.rfind("e,end")), 301, true},
      {"a row too many", whole.substr(0, whole.find("\np,S2 ") + 1) + "p,EXTRA\n" + whole.substr(whole.find("\np,S2 ") + 1),
       302, true},
  };
  for (const Case& c : cases) {
    KeepingStation s;
    ReadBackupText(s.st, c.text);
    EXPECT_EQ(s.st.table.StationCount, c.stations) << c.what;
    EXPECT_EQ(BackupDamaged(s.st), c.damaged) << c.what;
  }
  // A bare end tag in a hand-made file still ends the reading.
  KeepingStation hand;
  ReadBackupText(hand.st, "p,W2AAA\ne,\np,W2BBB\n");
  EXPECT_EQ(hand.st.table.StationCount, 1);
  EXPECT_FALSE(BackupDamaged(hand.st));
}

TEST(BackupWhole, MoreStationsThanTheTableHoldsAreKeptInACopy) {
  KeepingStation big;
  big.st.table.StationCapacity = 400;
  big.st.table.Create();
  big.AddStations(400);
  KeepingStation s;
  const std::string text = BackupText(big.st);
  s.files.Write("BAKS\\BACKUP.BK", text);
  ReadBackup(s.st, "BACKUP.BK");
  EXPECT_EQ(s.st.table.StationCount, 306);
  EXPECT_EQ(s.st.store.OverflowRows, 94);
  const std::vector<std::string> kept = s.files.List("BAKS\\BACKUP-*.BIG");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(s.files.Read("BAKS\\" + kept[0]), text);
  EXPECT_NE(s.st.store.BackupNotice.find("400 stations for a table of 306"), std::string::npos) << s.st.store.BackupNotice;
}

TEST(BackupWhole, ALargerBackupThatCouldNotBeCopiedIsNotWrittenOverUnasked) {
  KeepingStation big;
  big.st.table.StationCapacity = 400;
  big.st.table.Create();
  big.AddStations(400);
  const std::string text = BackupText(big.st);
  KeepingStation s;
  NoCopyFiles files;
  files.MakeDir("BAKS");
  s.fake.platform.files = &files;
  files.Write("BAKS\\BACKUP.BK", text);
  ReadBackup(s.st, "BACKUP.BK");
  EXPECT_NE(s.st.store.BackupNotice.find("no copy could be kept"), std::string::npos) << s.st.store.BackupNotice;
  // Neither the checkpoint nor a quit that cannot ask writes over it: the
  // table goes beside it.
  s.st.store.CheckpointMinutes = 1;
  CheckpointTick(s.st);
  s.fake.clock.Advance(61);
  CheckpointTick(s.st);
  SaveOnQuit(s.st);
  EXPECT_EQ(files.Read("BAKS\\BACKUP.BK"), text);
  const std::vector<std::string> beside = files.List("BAKS\\BACKUP-*.BK");
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(files.Read("BAKS\\" + beside[0]), BackupText(s.st));
  // Named by the operator, it is written.
  SaveBackup(s.st, "BAKS\\BACKUP.BK");
  EXPECT_EQ(files.Read("BAKS\\BACKUP.BK"), BackupText(s.st));
}

TEST(BackupCopies, EmbeddedSaveLinesWriteOnceForEachNameAndAtMostEightNames) {
  KeepingStation s;
  std::string text;
  for (int i = 1; i <= 2000; ++i) text += "p,S" + std::to_string(i) + "\nf,COPY.BK\n";
  for (int i = 1; i <= 20; ++i) text += "f,NAME" + std::to_string(i) + ".BK\n";
  text += "f,BACKUP.BK\n";  // the main backup is never replaced by a part of the tables
  s.files.Write("BAKS\\IN.BK", text);
  const int before = s.files.writes;
  ReadBackup(s.st, "IN.BK");
  EXPECT_EQ(s.files.writes - before, static_cast<int>(kMaxBackupCopies) + 1);  // + the kept copy of a damaged file
  // The copy holds what was read up to the last line naming it.
  const std::string copy = s.files.Read("BAKS\\COPY.BK");
  EXPECT_NE(copy.find("p,S2000\n"), std::string::npos);
  EXPECT_TRUE(s.files.Exists("BAKS\\NAME7.BK"));
  EXPECT_FALSE(s.files.Exists("BAKS\\NAME8.BK"));
  EXPECT_FALSE(s.files.Exists("BAKS\\BACKUP.BK"));
}

TEST(MessageNumbers, GoOnAfterARestartAndSkipNumbersStillWaiting) {
  KeepingStation a;
  a.st.msg.MessageNumber = 10;
  AddOutgoing(a.st, "To ", "W2AAA", "first");   // {10}, waits for its ack
  AddOutgoing(a.st, "To ", "W2AAA", "second");  // {11}
  a.st.msg.MessageNumber = 10;                  // as if the counter had wrapped
  EXPECT_EQ(AddOutgoing(a.st, "To ", "W2BBB", "third"), 3);
  EXPECT_TRUE(a.st.msg.OutgoingLines[3].ends_with("{12}")) << a.st.msg.OutgoingLines[3];
  SetMid(a.st.msg.OutgoingLines[1], 13, "*ACK* ");  // acknowledged: its number is free again
  a.st.msg.MessageNumber = 10;
  EXPECT_EQ(TakeMessageNumber(a.st.msg), 10);
  // The next number goes into the backup and comes back with the own file.
  a.st.msg.MessageNumber = 57;
  KeepingStation b;
  ReadBackupText(b.st, BackupText(a.st));
  EXPECT_EQ(b.st.msg.MessageNumber, 57);
  EXPECT_EQ(b.st.msg.OutgoingCount, 3);
  // Another station's file keeps its own number.
  KeepingStation other;
  other.st.table.StatusLines[0] = Fit("W9ZZZ     231200 >else", 80);
  ReadBackupText(other.st, BackupText(a.st));
  EXPECT_EQ(other.st.msg.MessageNumber, 10);
}

TEST(Checkpoint, WrittenOnItsPeriodAndForEachNewMessageButNotWhenNothingChanged) {
  KeepingStation s;
  s.AddStations(3);
  s.st.store.CheckpointMinutes = 5;
  CheckpointTick(s.st);  // the period starts
  EXPECT_FALSE(s.files.Exists(kMainBackupPath));
  s.fake.clock.Advance(299);
  CheckpointTick(s.st);
  EXPECT_FALSE(s.files.Exists(kMainBackupPath));
  s.fake.clock.Advance(2);
  CheckpointTick(s.st);
  EXPECT_EQ(s.files.Read(kMainBackupPath), BackupText(s.st));
  const int writes = s.files.writes;
  s.fake.clock.Advance(301);
  CheckpointTick(s.st);
  EXPECT_EQ(s.files.writes, writes);  // the same text is not written again
  // A message stored is on disk at once, with no alert.
  AddOutgoing(s.st, "To ", "W2AAA", "hello");
  KeepNewMessages(s.st);
  EXPECT_NE(s.files.Read(kMainBackupPath).find("s,To W2AAA    :hello"), std::string::npos);
  EXPECT_TRUE(s.fake.speaker.tones.empty());
  // A period of 0 writes only for messages.
  s.st.store.CheckpointMinutes = 0;
  s.AddStations(4);
  s.fake.clock.Advance(3600);
  CheckpointTick(s.st);
  EXPECT_EQ(s.files.Read(kMainBackupPath).find("p,S4 "), std::string::npos);
}

TEST(UnsavedSettings, KeysThatChangeASettingAreNamedUntilSaved) {
  KeepingStation s;
  SettingsSaved(s.st);
  // The clock, the presence mark and the map view change by themselves.
  std::vector<std::string> before = SettingsSnapshot(s.st);
  SetMid(s.st.table.StationLine[0], 11, "@240000z");
  SetChar(s.st.table.StationLine[0], 26, 'n');
  s.st.map.MapRange = 64;
  NoteSettingsChanges(s.st, before);
  EXPECT_EQ(UnsavedSettingsText(s.st), "");
  before = SettingsSnapshot(s.st);
  SetMid(s.st.table.StationLine[0], 19, "4000.00N");
  s.st.tx.PathSetting = " VIA WIDE2-2";
  s.st.settings.LogEnabled = -1;
  s.st.settings.BeepsOff = -1;
  NoteSettingsChanges(s.st, before);
  EXPECT_EQ(UnsavedSettingsText(s.st), "own position, path, CW and Log, line 20");
  // Changed back: nothing to lose.
  s.st.settings.BeepsOff = 0;
  EXPECT_EQ(UnsavedSettingsText(s.st), "own position, path, CW and Log");
  // FILE Quit asks; yes writes the file.
  test::ScriptedAnswers answers;
  answers.answers = {"Y"};
  answers.Install(s.st);
  s.st.core.LastKey = "Q";
  SaveSettingsOnQuit(s.st);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0], "Settings changed (own position, path, CW and Log): save to CFIG860.APZ? (Y/n)");
  EXPECT_EQ(s.files.Read("CFIG860.APZ"), ConfigText(s.st));
  EXPECT_EQ(UnsavedSettingsText(s.st), "");
}

TEST(LogText, ControlBytesAreShownAndLettersKept) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text, {braces} \\ slash", "plain text, {braces} \\ slash"},
      {"bell\a esc\x1b[2J nul" + std::string(1, '\0') + "!", "bell\\x07 esc\\x1B[2J nul\\x00!"},
      {"csi \x9b" "31m del \x7f", "csi \\x9B31m del \\x7F"},
      {"utf-8 csi \xc2\x9b ok \xc3\xa9t\xc3\xa9 \xe2\x82\xac", "utf-8 csi \\xC2\\x9B ok \xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
      {"latin-1 \xe9t\xe9 overlong \xc0\xaf cut \xe2\x82", "latin-1 \\xE9t\\xE9 overlong \\xC0\\xAF cut \\xE2\\x82"},
      {"tab\tcr\rlf\n", "tab\\x09cr\\x0Dlf\\x0A"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tavro
