/*
 * Checks scripted key input from the script text to the prompt that reads it, and the text dump of
 * a screen. A script is parsed into keys, each with the wait before it, and a scripted keyboard
 * wraps an inner one and hands the keys out as a hand-driven clock reaches them. Further tests
 * build such a keyboard from the user's options and compare a dumped page with its UTF-8 text.
 */
#include "platform/scripted_keyboard.h"

#include <cstdio>
#include <fstream>

#include "console/prompts.h"
#include "platform/screen.h"
#include "ui/text_dump.h"
#include "ui/ui_options.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

std::vector<std::string> KeysOf(const KeyScript& s) {
  std::vector<std::string> out;
  for (const ScriptKey& k : s.keys) out.push_back(k.key);
  return out;
}

TEST(KeyScriptTest, NamesAndPlainCharacters) {
  // Names match in either case, and the line break inside the script gives no key. CTRL-N becomes
  // the control character 0x0e, as N is the 14th letter.
  KeyScript s = ParseKeyScript("Lx{ENTER}{esc}{F1}{F10}{ALT-S}{CTRL-N}{CTRL-PGDN}{PGUP}{SPACE}\n{bksp}{tab}");
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_EQ(KeysOf(s), (std::vector<std::string>{"L", "x", "\r", "\x1b", ExtendedKey(59), ExtendedKey(68),
                                                 ExtendedKey(31), "\x0e", ExtendedKey(118), ExtendedKey(73),
                                                 " ", "\b", "\t"}));
}

TEST(KeyScriptTest, WaitsBelongToTheNextKey) {
  KeyScript s = ParseKeyScript("A{WAIT:1.5}{WAIT:0.5}B{WAIT:2}");
  ASSERT_TRUE(s.error.empty());
  ASSERT_EQ(s.keys.size(), 2u);
  // Waits in a row add up on the key after them: 1.5 + 0.5 = 2 for B. The closing {WAIT:2} has no
  // key to go to, so two keys remain.
  EXPECT_EQ(s.keys[0].wait_s, 0);
  EXPECT_EQ(s.keys[1].wait_s, 2);
}

TEST(KeyScriptTest, BadScriptsSayWhere) {
  const char* bad[] = {"{NOPE}", "A{WAIT:x}", "A{WAIT:-1}", "{ENTER", "{ALT-1}", "{CTRL-}"};
  for (const char* b : bad) EXPECT_FALSE(ParseKeyScript(b).error.empty()) << b;
}

TEST(ScriptedKeyboardTest, KeysComeWhenDueAndTellWhenTheNextIs) {
  FakeClock clock;
  FakeKeyboard inner;
  ScriptedKeyboard kb(inner, clock, ParseKeyScript("A{WAIT:2}B").keys);
  EXPECT_FALSE(kb.Pending());  // nothing before the first poll
  clock.Advance(5);
  EXPECT_EQ(kb.Poll(), "A");
  EXPECT_FALSE(kb.Pending());
  EXPECT_DOUBLE_EQ(kb.SecondsUntilKey(), 2);
  clock.Advance(1.5);
  // A came at 5, so B is due at 7. At 6.5 the poll is empty and 0.5 is left.
  EXPECT_EQ(kb.Poll(), "");
  EXPECT_DOUBLE_EQ(kb.SecondsUntilKey(), 0.5);
  inner.Type("z");
  EXPECT_EQ(kb.Poll(), "z");  // typed keys pass through meanwhile
  clock.Advance(0.5);
  EXPECT_EQ(kb.Poll(), "B");
  EXPECT_TRUE(kb.Finished());
  // A negative time means that no key is left, whereas 0 or more is a real wait.
  EXPECT_LT(kb.SecondsUntilKey(), 0);
}

TEST_F(UiTest, MenuPromptWaitsForAScriptedKeyBySleeping) {
  ScriptedKeyboard kb(keys, t.fake.clock, ParseKeyScript("{WAIT:3}L").keys);
  t.fake.platform.keyboard = &kb;
  EXPECT_EQ(AskMenu(st, "FILE"), "L");
  // The prompt must pass the 3 seconds in at most two idle calls, not in many short polls.
  EXPECT_LE(t.fake.host.idle_calls, 2);
}

TEST(TextDumpTest, VisiblePageAsUtf8Lines) {
  Screen s;
  s.SetTextRows(25);
  s.Locate(1, 1);
  s.Print(std::string("A\xC4\xB3\x01"));
  std::string dump = TextDump(s);
  size_t first = dump.find('\n');
  // Four cells are printed and 76 blanks fill the row to 80 columns.
  EXPECT_EQ(dump.substr(0, first), "A─│☺" + std::string(76, ' '));
  int lines = 0;
  for (char c : dump) lines += c == '\n';
  EXPECT_EQ(lines, 25);
  EXPECT_EQ(Cp437ToUtf8(0), " ");
  EXPECT_EQ(Cp437ToUtf8(0xE1), "ß");
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

TEST(KeyScriptOptionsTest, KeysFileFollowsTheKeysTextAndBadScriptsAreRefused) {
  FakeClock clock;
  FakeKeyboard inner;
  const std::string path = ::testing::TempDir() + "keys_file_test.txt";
  {
    std::ofstream f(path);
    f << "H{ENTER}\n";
  }
  std::string error;
  auto kb = MakeScriptedKeyboard(UiOptions{"P", path, ""}, inner, clock, &error);
  ASSERT_TRUE(kb) << error;
  EXPECT_EQ(kb->Poll(), "P");
  EXPECT_EQ(kb->Poll(), "H");
  EXPECT_EQ(kb->Poll(), "\r");
  EXPECT_TRUE(kb->Finished());
  std::remove(path.c_str());

  // The file is gone by now, so the same path has to fail.
  EXPECT_FALSE(MakeScriptedKeyboard(UiOptions{"", path, ""}, inner, clock, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  EXPECT_FALSE(MakeScriptedKeyboard(UiOptions{"{F99}", "", ""}, inner, clock, &error));
  EXPECT_NE(error.find("{F99}"), std::string::npos);
  // Cleared so that the last check shows that empty options give no keyboard and no error either.
  error.clear();
  EXPECT_FALSE(MakeScriptedKeyboard(UiOptions{}, inner, clock, &error));
  EXPECT_TRUE(error.empty());
}

}  // namespace
}  // namespace tavro::test
