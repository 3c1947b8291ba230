/*
 * Checks how the symbol list is parsed and how an operator picks from it. SetUp writes a small
 * list to the fake disk and installs scripted answers; ChooseSymbol then reads the list, takes its
 * replies from the script and returns a two-character code, or nothing when cancelled. The answers
 * must be queued before the call, and the prompts are recorded for checking afterwards.
 */
#include "map/symbol_names.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/station.h"
#include "platform/error.h"
#include "support/scripted_answers.h"
#include "symbol_test_support.h"

namespace tavro {
namespace {

struct SymbolNamesTest : ::testing::Test {
  test::TestStation t;
  Station& st = t.st;
  test::ScriptedAnswers script;
  // Both references point into script, which therefore has to be declared before them.
  std::deque<std::string>& answers = script.answers;
  std::vector<std::string>& prompts = script.asked;
  void SetUp() override {
    test::UseMapScreen(t);
    t.fake.files.MakeDir("SYSTEM");
    t.fake.files.Write("SYSTEM\\SYMBOLS.150",
                       "\"/>Car\"\r\n\"\\>Overlay car\"\r\n\"/CCanoe\"\r\n\"/,Boy Scouts\"\r\n/aAmbulance, extra\r\n");
    script.Install(st);
  }
};

// Quotes protect a comma, while a plain field ends at it and loses its leading blanks. The
// one-character line is dropped, and entry 0 is supplied by the parser.
TEST_F(SymbolNamesTest, ParsesQuotedAndPlainFields) {
  std::vector<std::string> names = ParseSymbolNames("\"/,Boy Scouts\"\r\n  /aAmbulance, extra\r\nx\r\n");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "//None");
  EXPECT_EQ(names[1], "/,Boy Scouts");
  EXPECT_EQ(names[2], "/aAmbulance");
}

TEST_F(SymbolNamesTest, KeepsAtMost150Entries) {
  std::string data;
  for (int i = 0; i < 200; ++i) data += "/>Car\r\n";
  // 150 entries from the data plus the built-in entry 0.
  EXPECT_EQ(ParseSymbolNames(data).size(), 151u);
}

// The letter matches without regard to case, and the choices keep the order of the file, so 2 is
// Canoe.
TEST_F(SymbolNamesTest, ChoosesByFirstLetterThenNumber) {
  answers = {"c", "2"};
  EXPECT_EQ(ChooseSymbol(st), std::optional<std::string>("/C"));
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0], "Enter first letter of Symbol name until found.  Then select choice");
  EXPECT_EQ(prompts[1], "Select:  1.Car 2.Canoe");
}

TEST_F(SymbolNamesTest, OverlayCapableSymbolsAskForTheOverlay) {
  answers = {"O", "1", "7"};
  // The overlay character takes the place of the table character in the code.
  EXPECT_EQ(ChooseSymbol(st), std::optional<std::string>("7>"));
  EXPECT_EQ(prompts.back(), "Enter AlphaNumeric overlay character");
  answers = {"o", "1", "%"};  // not an overlay character: the table stays
  EXPECT_EQ(ChooseSymbol(st), std::optional<std::string>("\\>"));
}

TEST_F(SymbolNamesTest, EmptyAnswerCancelsAndBadNumbersAskAgain) {
  // Number 9 is beyond the two choices and brings the prompt back; the empty answer then ends it,
  // making three prompts.
  answers = {"c", "9", ""};
  EXPECT_EQ(ChooseSymbol(st), std::nullopt);
  EXPECT_EQ(prompts.size(), 3u);
}

TEST_F(SymbolNamesTest, MissingFileGoesToTheErrorTrap) {
  t.fake.files.Remove("SYSTEM\\SYMBOLS.150");
  answers = {"c"};
  try {
    ChooseSymbol(st);
    FAIL() << "expected the file error";
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.code(), errc::kFileNotFound);
  }
  EXPECT_EQ(st.core.TraceText, "Cant find new file SYSTEM\\SYMBOLS.150");
}

TEST_F(SymbolNamesTest, ShippedFileNamesBothTables) {
  std::ifstream in(test::SourceDir() + "/data/SYSTEM/SYMBOLS.150", std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  std::vector<std::string> names = ParseSymbolNames(data.str());
  EXPECT_EQ(names.size(), 151u);
  int primary = 0, alternate = 0;
  // Starts at 1 because entry 0, //None, would count as a primary symbol.
  for (size_t i = 1; i < names.size(); ++i) {
    ASSERT_GE(names[i].size(), 3u) << i;
    primary += names[i][0] == '/';
    alternate += names[i][0] == '\\';
  }
  EXPECT_EQ(primary + alternate, 150);
  EXPECT_GT(alternate, 60);
}

}  // namespace
}  // namespace tavro
