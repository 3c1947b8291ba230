/*
 * Checks that the settings file can be written, read back and damaged without losing what is still
 * good in it. Most tests turn one station into text with ConfigText, alter that text, and give it
 * to ReadConfigText on a second, fresh station, so that a value found there can only come from the
 * text or from a default. ReadConfigText returns the numbers of the lines that kept defaults,
 * which KeptDefaultsText puts into words. Other tests go through LoadConfig, SaveConfig and the
 * setup questions, with files in memory and scripted answers; those that call LoadDefaults do so
 * before LoadConfig.
 */
#include "store/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/screen_text.h"
#include "core/text.h"
#include "map/map_state.h"
#include "rx/rx_state.h"
#include "store/store_state.h"
#include "support/demo_station.h"
#include "support/fake_platform.h"
#include "support/scripted_answers.h"
#include "tx/tx_state.h"

namespace tavro {
namespace {

using test::TestStation;

// Distinct values in every line, so a lost or shifted item shows.
void FillDistinctSettings(Station& st) {
  // Station lines are 80 characters wide in memory: call in columns 1 to 10, time stamp in 11 to
  // 18, position from 19 on. The file holds them without the trailing blanks, so the reader has to
  // pad them again.
  st.table.StationLine[0] = Fit("N0CALL-9  @231200z3859.00N/07629.00W-PHG5230/Home", 80);
  st.table.StatusLines[0] = Fit("N0CALL-9  231200 >231200zOn the air", 80);
  st.map.MapListExtension = "EUR";
  st.settings.TncPortName = "COM2:";
  st.settings.Port1Device = "TNC";
  st.settings.TncType = 3;
  st.tx.DualBandMode = 2;
  st.settings.TncPresent = -1;
  st.settings.TncBaud = 1200;
  st.tx.HfAlias = "HFAL";
  st.map.MapCenterLat = 38.5;
  st.map.MapCenterLon = 77.25;
  st.map.MapRange = 16;
  st.tx.MaxPacketInterval = 1200;
  // The leading blank and the comma are both part of the value, so the round trip fails if the
  // reader trims the item or splits it at the comma.
  st.tx.PathSetting = " VIA WIDE1-1,WIDE2-1";
  st.settings.HfBand = -1;
  st.settings.GpsOnDevicePort = -1;
  st.settings.DevicePortName = "COM3:";
  st.settings.GpsViaTnc = 99;
  st.settings.HspMode = -1;
  st.tx.DeviceBaud = 4800;
  st.settings.WxStationKind = -4;
  st.tx.RainGaugeUnit = 127;
  st.settings.LogWxAll = -1;
  st.settings.DfUnitKind = 98;
  st.settings.DfSinglePortMode = 55;
  st.settings.TimeZone = -8;
  st.settings.ClockIsUtc = -1;
  st.settings.CwSpeed = 13;
  st.settings.WxAlarmLimits[5] = 999.5;
  st.tx.VhfAlias = "RELAY";
  st.core.AltTextRows = 25;
  // In memory this is \\SERVER\SHARE; the doubled backslashes are C++ escapes only.
  st.settings.LanPath = "\\\\SERVER\\SHARE";
  st.settings.LanBackupMode = "M";
  st.rx.HfGateFilter = -1;
  st.settings.OwnerText = "xx\\Name:  Pat";
  st.settings.BulletinGroups = "WX,NET";
  st.settings.MsgGroups = "ALL, CQ";
  st.core.PathLengthLimit = 30;
  st.map.LabelColour = 5;
  st.settings.DstFlag = -1;
  st.settings.SpecialCalls = "A,B,C,D";
  st.settings.TextSetting37 = "kept";
  st.rx.MasterRelayTag = "RELAY";
  st.rx.VicinityOff = -1;
  st.map.SavedViews[3] = {39.5, 76.5, 8};
  st.map.SavedViews[9] = {51.25, -0.5, 128};
}

TEST(ConfigFile, EveryLineSurvivesARoundTrip) {
  TestStation a;
  FillDistinctSettings(a.st);
  std::string text = ConfigText(a.st);

  TestStation b;
  ReadConfigText(b.st, text);
  // Comparing whole texts catches a lost or shifted item, but an item that the writer itself left
  // out would be missing from both. The direct checks below therefore look at the second station's
  // own values.
  EXPECT_EQ(ConfigText(b.st), text);
  EXPECT_EQ(b.st.tx.PathSetting, " VIA WIDE1-1,WIDE2-1");
  EXPECT_EQ(b.st.map.MapListExtension, "EUR");
  EXPECT_DOUBLE_EQ(b.st.tx.MaxPacketInterval, 1200);
  EXPECT_DOUBLE_EQ(b.st.settings.WxAlarmLimits[5], 999.5);
  EXPECT_EQ(b.st.settings.LanPath, "\\\\SERVER\\SHARE");
  EXPECT_DOUBLE_EQ(b.st.map.SavedViews[9].lon, -0.5);
  EXPECT_EQ(b.st.rx.MasterRelayTag, "RELAY");
  EXPECT_EQ(b.st.table.StationLine[0].size(), 80u);
}

TEST(ConfigFile, WritesTheLinesInTheirFixedForms) {
  TestStation t;
  FillDistinctSettings(t.st);
  std::string text = ConfigText(t.st);
  std::vector<std::string> lines;
  // Needs a CRLF after each line, the last one included: end + 2 is then the start of the next
  // line, and after the last line it equals the size and ends the loop.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[42], "306");  // the table's rows
  EXPECT_EQ(lines[43], "5");    // the checkpoint period
  EXPECT_EQ(lines[0], "N0CALL-9  @231200z3859.00N/07629.00W-PHG5230/Home");
  EXPECT_EQ(lines[2], "MAPLIST.EUR");
  EXPECT_EQ(lines[3], "\"COM2:\",\"TNC\"");
  EXPECT_EQ(lines[6], "38.5,77.25,16");
  EXPECT_EQ(lines[7], "1200, Max seconds between pckts");
  EXPECT_EQ(lines[17], "0,0");  // DGPS off and a reserved zero
  EXPECT_EQ(lines[37], "\"RELAY\",-1,0,0,0");
  EXPECT_EQ(lines[38], "39.5,76.5,8");
}

TEST(ConfigFile, AShortFileKeepsTheDefaultsItDoesNotReach) {
  TestStation a;
  FillDistinctSettings(a.st);
  std::string text = ConfigText(a.st);
  // Cut in the middle of line 12 ("GpsViaTnc, HspMode, DeviceBaud").
  size_t line12 = 0;
  // Steps over eleven line ends, which leaves line12 at the first character of the twelfth line.
  for (int i = 0; i < 11; ++i) line12 = text.find("\r\n", line12) + 2;
  TestStation b;
  ReadConfigText(b.st, text.substr(0, line12 + 3));
  EXPECT_EQ(b.st.settings.DevicePortName, "COM3:");  // line 11 was read
  EXPECT_DOUBLE_EQ(b.st.settings.GpsViaTnc, 99);
  EXPECT_EQ(b.st.settings.HspMode, 0);         // cut off: default kept
  EXPECT_DOUBLE_EQ(b.st.tx.DeviceBaud, 4800);
  EXPECT_DOUBLE_EQ(b.st.settings.TimeZone, -5);  // default kept
  EXPECT_EQ(b.st.settings.MsgGroups, "ALL, CQ, QST, DOS");
}

TEST(ConfigFile, DamagedItemsNeverCrashAndReadAsNumbers) {
  const char* damaged[] = {"", "\r\n\r\n", "x\r\ny\r\nMAPLIST\r\n\"COM1:,\"TNC\r\n\"\"\"\"",
                           "\xff\xfe\x00garbage,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"};
  for (const char* text : damaged) {
    TestStation t;
    ReadConfigText(t.st, text);
    EXPECT_EQ(t.st.table.StationLine[0].size(), 80u);
  }
}

// The text of the written file with one line replaced (1-based).
std::string WithLine(std::string text, int number, const std::string& line) {
  size_t start = 0;
  for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
  return text.replace(start, text.find("\r\n", start) - start, line);
}

// A number that is not one, or lies outside what its item can mean, keeps
// the setting's default and names its line; the other items are read.
TEST(ConfigFile, NumbersOutOfRangeKeepTheirDefaultsAndNameTheirLine) {
  struct Case {
    int line;
    const char* text;
    // Returns a double so that settings from different parts of the state share one comparison
    // below.
    std::function<double(Station&)> kept;  // must still hold its default
    double expected;
  } cases[] = {
      {19, "1e300,0,-1", [](Station& s) { return s.settings.TimeZone; }, -5},
      {7, "38.98,-1e308,16", [](Station& s) { return s.map.MapCenterLon; }, 0},
      {5, "1e12,-1e11", [](Station& s) { return s.settings.TncType; }, 0},
      {5, "1e12,-1e11", [](Station& s) { return s.tx.DualBandMode; }, 0},
      {6, "-1,1e40,\"ECHO\"", [](Station& s) { return s.settings.TncBaud; }, 9600},
      {7, "91,76,16", [](Station& s) { return s.map.MapCenterLat; }, 0},
      {21, "0,0,0", [](Station& s) { return s.settings.CwSpeed; }, 20},
      {21, "0,12abc,0", [](Station& s) { return s.settings.CwSpeed; }, 20},
      {34, "0,0,nan", [](Station& s) { return s.core.PathLengthLimit; }, 39},
      {35, "0,99,15,0,0,0,0", [](Station& s) { return s.map.LabelColour; }, 1},
      {39, "39,1e300,8", [](Station& s) { return s.map.SavedViews[3].lon; }, 0},
      {8, "1e20, Max seconds between pckts", [](Station& s) { return s.tx.MaxPacketInterval; }, 1800},
  };
  // The rows cover three kinds of refusal: too large for the item (1e300 as a time zone), just
  // outside its range (latitude 91), and not wholly a number (12abc, which must not be read as
  // 12).
  for (const Case& c : cases) {
    TestStation a;
    std::string text = WithLine(ConfigText(a.st), c.line, c.text);
    TestStation b;
    InstallGlyphs(b.fake.files);
    LoadDefaults(b.st);
    EXPECT_EQ(ReadConfigText(b.st, text), std::vector<int>{c.line}) << c.text;
    EXPECT_DOUBLE_EQ(c.kept(b.st), c.expected) << c.text;
  }
  // The good items of a damaged line are taken.
  TestStation a;
  TestStation b;
  ReadConfigText(b.st, WithLine(ConfigText(a.st), 7, "38.98,-1e308,16"));
  EXPECT_DOUBLE_EQ(b.st.map.MapCenterLat, 38.98);
  EXPECT_DOUBLE_EQ(b.st.map.MapRange, 16);
}

TEST(ConfigFile, ShortFileNamesTheLinesItDidNotReach) {
  TestStation a;
  std::string text = ConfigText(a.st);
  TestStation b;
  std::vector<int> kept = ReadConfigText(b.st, text.substr(0, text.find("\r\n") + 2));
  ASSERT_EQ(kept.size(), 41u);
  EXPECT_EQ(kept.front(), 2);
  EXPECT_EQ(KeptDefaultsText("CFIG860.APZ", kept), "CFIG860.APZ: lines 2-42 kept their defaults");
  // Neighbouring numbers are joined into a range: 21, 22, 23 become 21-23, while 7 and 19 stand
  // alone.
  EXPECT_EQ(KeptDefaultsText("CFIG860.WX", {7, 19, 21, 22, 23}), "CFIG860.WX: lines 7, 19, 21-23 kept their defaults");
  EXPECT_EQ(KeptDefaultsText("CFIG860.WX", {19}), "CFIG860.WX: line 19 kept its default");
  EXPECT_EQ(KeptDefaultsText("CFIG860.WX", {}), "");
  // The same station now reads the full text, and the empty result shows that the list belongs to
  // one read and does not carry over from the short one.
  EXPECT_TRUE(ReadConfigText(b.st, text).empty());
}

// The whole start-up read of a damaged file ends, and says once which lines
// kept their defaults.
TEST(ConfigFile, LoadingADamagedFileEndsAndReportsItsLines) {
  TestStation t;
  InstallGlyphs(t.fake.files);
  LoadDefaults(t.st);
  // Row 1 is blanked before the load, so a notice found there afterwards was printed by
  // LoadConfig.
  t.fake.screen.Locate(1, 1);
  t.fake.screen.Print(Space(80));
  TestStation a;
  std::string text = WithLine(WithLine(ConfigText(a.st), 19, "1e300,0,-1"), 7, "38.98,-1e308,16");
  t.fake.files.Write("CFIG860.APZ", text);
  LoadConfig(t.st);
  // Damaged lines are no load error; a missing file, in contrast, leaves 53 here.
  EXPECT_EQ(t.st.core.LastError, 0);
  EXPECT_EQ(t.st.store.KeptDefaultsNotice, "CFIG860.APZ: lines 7, 19 kept their defaults");
  EXPECT_EQ(t.Notice(), " CFIG860.APZ: lines 7, 19 kept their defaults");
  // A "z" in seventh place, as in 231200z, shows that the load went on to set the time stamp.
  EXPECT_EQ(Mid(t.st.core.UtcStamp, 7, 1), "z");
}

// A file far larger than the settings can fill is read only to its first
// 64 KiB: the settings in it are taken and the operator is told.
TEST(ConfigFile, AHugeFileIsReadOnlyToItsFirst64KiB) {
  TestStation t;
  InstallGlyphs(t.fake.files);
  LoadDefaults(t.st);
  TestStation a;
  a.st.settings.OwnerText = "Q3OWNER";
  a.st.table.StationCapacity = 1000;  // written on the last line there is
  // The 1,048,576 filler bytes come after the complete settings text, so the cut at 65,536 bytes
  // falls in the filler and costs no setting.
  t.fake.files.Write("CFIG860.APZ", ConfigText(a.st) + std::string(1 << 20, 'x'));
  LoadConfig(t.st);
  EXPECT_EQ(t.st.settings.OwnerText, "Q3OWNER");
  EXPECT_EQ(t.st.table.ConfiguredCapacity, 1000);
  EXPECT_EQ(t.st.store.KeptDefaultsNotice, "CFIG860.APZ is over 64 KiB: only its first 64 KiB were read");
}

TEST(ConfigFile, NumberPromptsTakeOnlyNumbersInRange) {
  struct Case {
    const char* answer;
    double zone;
  } cases[] = {{"-8", -8}, {"1e300", -5}, {"abc", -5}, {"", -5}, {"5.5", 5.5}, {"-25", -5}};
  for (const Case& c : cases) {
    TestStation t;
    test::ScriptedAnswers answers;
    answers.Install(t.st);
    answers.answers = {c.answer};
    // Set before the question is asked, so an answer that is refused, or left empty, has to leave
    // exactly -5.
    t.st.settings.TimeZone = -5;
    SetupOther(t.st, "Z");
    EXPECT_DOUBLE_EQ(t.st.settings.TimeZone, c.zone) << c.answer;
  }
}

// The 42 lines of older files, without the two that follow the saved views.
std::string FirstLines(const std::string& text) {
  size_t at = 0;
  // Each pass moves past one CRLF, so the result ends with the line end of the last of the
  // kConfigLines lines.
  for (int i = 0; i < kConfigLines; ++i) at = text.find("\r\n", at) + 2;
  return text.substr(0, at);
}

TEST(ConfigFile, TableSizeAndCheckpointPeriodFollowTheSavedViews) {
  TestStation large;
  large.st.table.StationCapacity = 20000;
  large.st.store.CheckpointMinutes = 12;
  const std::string with_size = ConfigText(large.st);
  const std::string older = FirstLines(with_size);
  EXPECT_EQ(with_size, older + "20000\r\n12\r\n");
  TestStation b;
  EXPECT_TRUE(ReadConfigText(b.st, with_size).empty());
  EXPECT_EQ(b.st.table.ConfiguredCapacity, 20000);
  EXPECT_EQ(b.st.store.CheckpointMinutes, 12);
  // Reading stores the size in ConfiguredCapacity only. The live StationCapacity must stay as it
  // is, since the table in use was made for 306 rows.
  EXPECT_EQ(b.st.table.StationCapacity, 306);  // the table is sized at start-up
  TestStation c;
  EXPECT_TRUE(ReadConfigText(c.st, older).empty());  // an older file is no damage
  // 0 means that the file named no size.
  EXPECT_EQ(c.st.table.ConfiguredCapacity, 0);
  EXPECT_EQ(c.st.store.CheckpointMinutes, 5);
  for (const char* bad : {"305", "50001", "-20000", "lots", "1e9"}) {
    TestStation d;
    EXPECT_EQ(ReadConfigText(d.st, older + bad + "\r\n"), std::vector<int>{43}) << bad;
    EXPECT_EQ(d.st.table.ConfiguredCapacity, 0) << bad;
  }
  for (const char* bad : {"-1", "1441", "soon"}) {
    TestStation d;
    ReadConfigText(d.st, older + "306\r\n" + bad + "\r\n");
    EXPECT_EQ(d.st.store.CheckpointMinutes, 5) << bad;
  }
}

TEST(ConfigFile, LabelOfLine8IsSkippedAndAvailableReadsAsEmpty) {
  TestStation a;
  a.st.settings.TextSetting37 = "Available";
  TestStation b;
  ReadConfigText(b.st, ConfigText(a.st));
  EXPECT_EQ(b.st.settings.TextSetting37, "");
  EXPECT_DOUBLE_EQ(b.st.tx.MaxPacketInterval, 1800);
  EXPECT_EQ(b.st.tx.PathSetting, " VIA WIDE,WIDE");
}

TEST(ConfigFile, CommandLineSwitch) {
  struct Case {
    const char* line;
    const char* name;
    int load_backup;
  } cases[] = {
      {"", "CFIG860.APZ", -1},        {"/N", "CFIG860.APZ", 0},     {"/n", "CFIG860.APZ", 0},
      {"/WX", "CFIG860.WX", -1},      {"/GPS", "CFIG860.GPS", -1},  {"/MOBILE", "CFIG860.MOB", -1},
      {"/../x", "CFIG860.APZ", -1},   {"/WX /N", "CFIG860.WX", -1},
  };
  for (const auto& c : cases) {
    TestStation t;
    // Must be set before LoadDefaults, which takes both the file name and LoadBackup from it. The
    // extension is cut to three letters (/MOBILE gives MOB), /N works in either case, and with two
    // switches the first decides, so "/WX /N" leaves LoadBackup at -1.
    t.st.store.CommandLine = c.line;
    InstallGlyphs(t.fake.files);
    LoadDefaults(t.st);
    EXPECT_EQ(t.st.store.CfigName, c.name) << c.line;
    EXPECT_EQ(t.st.core.LoadBackup, c.load_backup) << c.line;
  }
}

TEST(ConfigFile, SavingWithASlashExtensionWritesThatFile) {
  TestStation t;
  test::ScriptedAnswers answers;
  answers.Install(t.st);
  answers.answers = {"/MOB"};
  SaveConfig(t.st);
  // The extension typed at the prompt changes the station's current file name, not just the target
  // of this one save.
  EXPECT_EQ(t.st.store.CfigName, "CFIG860.MOB");
  ASSERT_TRUE(t.fake.files.Exists("CFIG860.MOB"));
  EXPECT_EQ(t.fake.files.Read("CFIG860.MOB"), ConfigText(t.st));
}

TEST(ConfigFile, FirstRunAsksAgainForAShortCallAndUpperCasesIt) {
  TestStation t;
  test::ScriptedAnswers answers;
  answers.Install(t.st);
  // "ab" is too short, so the first question comes twice. After "n0abc" the script is used up and
  // the remaining questions take their defaults.
  answers.answers = {"ab", "n0abc"};
  FirstRunSetup(t.st);
  EXPECT_EQ(Left(t.st.table.StationLine[0], 9), "N0ABC    ");
  EXPECT_EQ(Mid(t.st.table.StationLine[0], 19, 26), "0000.00N/00000.00W/PHG5230");
  EXPECT_EQ(answers.asked[0], "Radio CALLSIGN");
  EXPECT_EQ(answers.asked[1], "Radio CALLSIGN");
  EXPECT_DOUBLE_EQ(t.st.map.MapCenterLat, 38.98);
  EXPECT_DOUBLE_EQ(t.st.map.MapCenterLon, 76.48);
  // In a status line ">" stands in column 18, a seven-character time follows in 19 to 25, and the
  // text starts at 26.
  EXPECT_EQ(Mid(t.st.table.StatusLines[0], 18, 1), ">");
  EXPECT_EQ(RTrim(Mid(t.st.table.StatusLines[0], 26)), "NONE");
}

// SETUP Config on a configured station: Enter through every question keeps
// what is set, so a save afterwards writes the same station.
TEST(ConfigFile, SetupConfigOnAConfiguredStationProposesTheCurrentValues) {
  struct Case {
    double zone;
    int dst, utc;
  } cases[] = {{9, -1, -1}, {-8, 0, 0}, {5.5, -1, 0}};
  for (const Case& c : cases) {
    TestStation t;
    t.st.table.StationLine[0] = Fit("K1ABC-9   @231200z4012.34N/07512.34W>mobile", 80);
    t.st.table.StatusLines[0] = Fit("K1ABC-9   231200 >231200zOn the road", 80);
    t.st.settings.TimeZone = c.zone;
    t.st.settings.DstFlag = c.dst;
    t.st.settings.ClockIsUtc = c.utc;
    // 1200 is not the default of 9600, so a question that proposed the default instead of the
    // current value would show up below.
    t.st.settings.TncBaud = 1200;
    t.st.map.MapCenterLat = 40.2;
    t.st.map.MapCenterLon = 75.2;
    const std::string owner = t.st.settings.OwnerText = "xx\\Name:  Pat\\";
    test::ScriptedAnswers answers;  // no answers: every question takes its default
    answers.Install(t.st);
    FirstRunSetup(t.st);
    EXPECT_EQ(Left(t.st.table.StationLine[0], 10), "K1ABC-9   ");
    // Everything from column 19 on has to be unchanged: 80 - 18 leaves the 62 characters used
    // here.
    EXPECT_EQ(Mid(t.st.table.StationLine[0], 19), Mid(Fit("4012.34N/07512.34W>mobile", 62), 1));
    EXPECT_EQ(RTrim(Mid(t.st.table.StatusLines[0], 26)), "On the road");
    EXPECT_DOUBLE_EQ(t.st.settings.TimeZone, c.zone);
    EXPECT_EQ(t.st.settings.DstFlag, c.dst);
    EXPECT_EQ(t.st.settings.ClockIsUtc, c.utc);
    EXPECT_DOUBLE_EQ(t.st.settings.TncBaud, 1200);
    EXPECT_DOUBLE_EQ(t.st.map.MapCenterLat, 40.2);
    EXPECT_EQ(t.st.settings.OwnerText, owner);
    // The questions keep their texts.
    EXPECT_EQ(answers.asked.front(), "Radio CALLSIGN");
    EXPECT_NE(std::find(answers.asked.begin(), answers.asked.end(), "PC clock in (Z)ulu or (L)ocal?"), answers.asked.end());
    EXPECT_NE(std::find(answers.asked.begin(), answers.asked.end(), "Daylight Savings (y/N)"), answers.asked.end());
  }
}

TEST(ConfigFile, MissingFileLeavesTheErrorCode) {
  TestStation t;
  InstallGlyphs(t.fake.files);
  LoadDefaults(t.st);
  LoadConfig(t.st);
  // No file was written to the fake disk, so LoadConfig returns normally and the failure shows
  // only in LastError.
  EXPECT_EQ(t.st.core.LastError, 53);
}

}  // namespace
}  // namespace tavro
