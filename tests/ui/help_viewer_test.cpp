/*
 * Compares the shipped help with the dispatcher's own key tables, then tests the pager that shows
 * text files and the Help menu that opens them. The pager runs on a fake clock, with scripted keys
 * arriving at set times, so the seconds a call took show whether it waited, timed out or was ended
 * by a key. Menu tests queue their keys before calling HelpMenu and then read the screen rows and
 * the station's state.
 */
#include "ui/help_viewer.h"

#include <fstream>
#include <set>
#include <sstream>

#include "map/map_state.h"
#include "platform/scripted_keyboard.h"
#include "support/test_paths.h"
#include "tavro_version.h"
#include "ui/dispatch.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

// A file that cannot be opened gives an empty string and no error, so a caller that loops over the
// lines would pass without testing anything unless it checks first.
std::string ShippedFile(const std::string& relative) {
  std::ifstream in(SourceDir() + "/data/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The words of the key column (characters 3-11) of the help's key lines.
std::set<std::string> HelpKeyWords(const std::string& help) {
  std::set<std::string> words;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // A key line has exactly two blanks before its first word; a third blank marks a continuation.
    // One line may name several keys: "A B" in the column adds both A and B.
    if (Left(line, 2) != "  " || CharAt(line, 3) == ' ') continue;
    std::istringstream column(Mid(line, 3, 9));
    for (std::string w; column >> w;) words.insert(w);
  }
  return words;
}

TEST(HelpText, EveryKeyOfTheDispatcherAndEveryMenuIsInTheGeneralHelp) {
  const std::string help = ShippedFile("SYSTEM/TAVROHLP.sys");
  ASSERT_FALSE(help.empty());
  const std::set<std::string> words = HelpKeyWords(help);
  // The names come from the dispatcher's tables, so a command added there without a help line
  // fails here.
  for (const SingleKeyCommand& c : SingleKeyCommands()) EXPECT_TRUE(words.count(c.name)) << c.name;
  for (const ExtendedKeyEntry& e : ExtendedKeyCommands()) EXPECT_TRUE(words.count(e.name)) << e.name;
  for (const char* name : RoutedKeyNames()) EXPECT_TRUE(words.count(name)) << name;
  for (const char* menu : {"CONTROLS", "FILE", "INPUT", "JUST", "LIST", "MAPS", "OPERATIONS", "SETUP", "XMT",
                           "WX", "HELP"})
    EXPECT_NE(help.find("\n  " + std::string(menu) + " "), std::string::npos) << menu;
  // Every shipped help line fits the 80 columns of the pager.
  for (const char* file : {"SYSTEM/TAVROHLP.sys", "SYSTEM/UNPROTO2.sys", "SYSTEM/SUMMARY.sys"}) {
    std::istringstream lines(ShippedFile(file));
    // Lines are split at the line feed alone, so a carriage return before it counts towards the
    // 80.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << file << ": " << line;
  }
}

TEST(Pager, NamesPathsAndPageLengths) {
  TestStation t;
  // With 43 rows a README page has 43 - 3 = 40 lines and a SYSTEM page 43 - 2 = 41.
  t.st.core.TextRows = 43;
  struct Case {
    const char* name;
    int code;
    const char* path;
    int lines;
  };
  // The code picks the folder, and ".TXT" is added only to a name without an extension. kUnchanged
  // keeps the folder given in the name but still adds a missing extension.
  const Case cases[] = {
      {"TROUBLE", kReadmeDir, "README\\TROUBLE.TXT", 40},
      {"MAPS.DOC", 7, "README\\MAPS.DOC", 40},
      {"TAVROHLP.sys", kSystemDir, "SYSTEM\\TAVROHLP.sys", 41},
      {"POS\\OLD.LOG", kUnchanged, "POS\\OLD.LOG", 40},
      // A dot before the last five characters is no extension.
      {"A.B\\NOTES", kUnchanged, "A.B\\NOTES.TXT", 40},
  };
  for (const Case& c : cases) {
    PagerFile f = PagerFileFor(t.st, c.name, c.code);
    EXPECT_EQ(f.path, c.path);
    EXPECT_EQ(f.page_lines, c.lines) << c.name;
  }
}

class PagerTest : public UiTest {
 protected:
  PagerTest() {
    t.fake.files.MakeDir("README");
    t.fake.files.MakeDir("SYSTEM");
    std::string text;
    // 200 lines make five README pages, so the tests below leave the pager well before the end of
    // the file.
    for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    t.fake.files.Write("README\\LONG.TXT", text);
    t.fake.files.Write("SYSTEM\\LONG.sys", text);
    t.fake.files.Write("README\\SHORT.TXT", "one\ntwo\n");
  }
  // Shows the file with scripted keys; the seconds it took.
  double Show(const std::string& name, int code, const std::string& script = "") {
    ScriptedKeyboard kb(keys, t.fake.clock, ParseKeyScript(script).keys);
    st.platform.keyboard = &kb;
    st.core.FileName = name;
    // Time is read from the fake clock, so a wait of 80 seconds costs no real time.
    const double start = t.fake.clock.Monotonic();
    ShowTextFile(st, code);
    // The scripted keyboard ends with this call, so the station must point at the fixture's keys
    // again before it returns.
    st.platform.keyboard = &keys;
    return t.fake.clock.Monotonic() - start;
  }
};

TEST_F(PagerTest, WithoutAKeyItGivesUpAfter80SecondsInTheMiddleOfAFile) {
  const double took = Show("LONG", kReadmeDir);
  // The upper bound shows that the pager leaves after one wait and does not turn the page and wait
  // again.
  EXPECT_GE(took, 80);
  EXPECT_LT(took, 81);
  EXPECT_EQ(RTrim(Row(1)), "line 1");
  EXPECT_EQ(RTrim(Row(40)), "line 40");  // a README page: TextRows - 3 lines
  EXPECT_EQ(RTrim(Row(41)), "");
  EXPECT_EQ(RTrim(Row(43)), "");  // the footer is cleared at the end
  Show("LONG.sys", kSystemDir);
  EXPECT_EQ(RTrim(Row(41)), "line 41");  // a SYSTEM page is one line longer
}

TEST_F(PagerTest, PageDownDownArrowAndQ) {
  const double took = Show("LONG", kReadmeDir, "{WAIT:5}{PGDN}{WAIT:5}{DOWN}{WAIT:5}Q");
  // The three waits of 5 seconds make up the whole time: Q ends the pager at once.
  EXPECT_GE(took, 15);
  EXPECT_LT(took, 16);
  // 40 + 40 + 1 lines; the window of 42 rows shows the last of them.
  EXPECT_EQ(RTrim(Row(42)), "line 81");
  EXPECT_EQ(RTrim(Row(1)), "line 40");
  // Space and Enter act as Page Down.
  Show("LONG", kReadmeDir, "{WAIT:1} {WAIT:1}{ENTER}{WAIT:1}Q");
  EXPECT_EQ(RTrim(Row(42)), "line 120");
}

TEST_F(PagerTest, AShortFileReturnsAtItsEndAndAMissingOneIsReported) {
  // Two lines do not fill a page, so no key is awaited and no time passes.
  EXPECT_EQ(Show("SHORT", kReadmeDir), 0);
  EXPECT_EQ(RTrim(Row(2)), "two");
  // The error trap marks the missing file; the pager returns.
  EXPECT_LT(Show("NOPE", kReadmeDir), 2);
  // No file text overwrites row 1, so the loading message stays and the error mark follows the
  // name.
  EXPECT_EQ(Left(Row(1), 26), "Loading README\\NOPE.TXT...");
  EXPECT_NE(Row(1).find("NOPE.TXTNotF"), std::string::npos);
}

TEST_F(PagerTest, HelpMenuOpensTheFilesItNames) {
  t.fake.files.Write("SYSTEM\\TAVROHLP.sys", "general help\n");
  t.fake.files.Write("SYSTEM\\UNPROTO2.sys", "paths\n");
  t.fake.files.Write("SYSTEM\\SUMMARY.sys", "first minutes\n");
  // The key is queued first because HelpMenu reads its choice from the keyboard.
  keys.Type("H");
  HelpMenu(st);
  EXPECT_EQ(st.core.DisplayMode, "HELP");
  EXPECT_EQ(RTrim(Row(1)).substr(0, 12), "general help");
  EXPECT_NE(Row(1).find(" Memory: "), std::string::npos);
  keys.Type("D");
  HelpMenu(st);
  EXPECT_EQ(st.core.DisplayMode, "VIA");
  EXPECT_EQ(RTrim(Row(1)), "paths");
  keys.Type("N");
  HelpMenu(st);
  EXPECT_EQ(RTrim(Row(1)), "first minutes");
  // Starts from another range, so that 512 afterwards can only come from the menu choice.
  st.map.MapRange = 64;
  keys.Type("M");
  HelpMenu(st);
  EXPECT_EQ(st.core.DisplayMode, "CD");
  EXPECT_EQ(st.map.MapRange, 512);
}

TEST_F(PagerTest, HelpAboutShowsTheProgramVersion) {
  keys.Type("A");
  keys.Type(" ");
  HelpMenu(st);
  std::string screen;
  // All rows are joined, so the version may stand in any of them; the blank after it keeps a
  // longer number with the same beginning from matching.
  for (int row = 1; row <= st.core.TextRows; ++row) screen += Row(row) + "\n";
  EXPECT_NE(screen.find(std::string("an APRS station, version ") + kVersion + " "), std::string::npos) << screen;
}

TEST_F(PagerTest, TheReadmeListingAndItsPrompt) {
  keys.Type("F");
  // END at the file prompt leaves without opening a file, so the listing is still on the screen.
  keys.Type("END\r");
  HelpMenu(st);
  EXPECT_NE(Row(4).find("LONG.TXT"), std::string::npos);
  EXPECT_NE(Row(4).find("SHORT.TXT"), std::string::npos);
  EXPECT_EQ(RTrim(Row(1)).substr(0, 22), "These TXT files are in");  // nothing opened
  keys.Type("F");
  // The prompt takes lower case and no extension: "short" opens README\SHORT.TXT.
  keys.Type("short\r");
  HelpMenu(st);
  EXPECT_EQ(RTrim(Row(1)), "one");
  // A leading "\" names a file from the working directory itself.
  t.fake.files.Write("NOTES.TXT", "top notes\n");
  keys.Type("F");
  keys.Type("\\NOTES\r");
  HelpMenu(st);
  EXPECT_EQ(RTrim(Row(1)), "top notes");
}

TEST_F(PagerTest, TheCallDistrictMapAfterHelpMaps) {
  // The first call runs before the map exists and must leave the station able to load it on the
  // second.
  ShowCdMap(st);
  EXPECT_EQ(Notice(), " CD.MAP is not in the MAPS folder");
  t.fake.files.MakeDir("MAPS");
  t.fake.files.Write("MAPS\\CD.MAP", ShippedFile("MAPS/CD.MAP"));
  st.map.MapCenterLat = 38;
  st.map.MapCenterLon = 96;
  st.map.MapRange = 1000;
  ShowCdMap(st);
  // CurrentMapSlot tells which slot received the map.
  const MapSlot& slot = st.map.Slots[static_cast<size_t>(st.map.CurrentMapSlot)];
  EXPECT_EQ(Trim(slot.FileName), "CD");
  EXPECT_GT(slot.PointCount, 1000);
  EXPECT_EQ(slot.LabelCount, 10);
}

}  // namespace
}  // namespace tavro::test
