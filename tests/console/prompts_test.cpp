#include "console/prompts.h"

#include <climits>
#include <utility>

#include "console/console_state.h"
#include "ui/ui_fixture.h"

namespace tavro::test {
namespace {

TEST_F(UiTest, MenuShowsItsLineAndTakesOneKeyUpperCased) {
  keys.Type("x");
  EXPECT_EQ(AskMenu(st, "LIST:  DX"), "X");
  EXPECT_EQ(st.core.LastKey, "X");
  EXPECT_EQ(RTrim(Row(43)), "");
}

TEST_F(UiTest, MenuTimesOutAfterThirtySecondsSleepingNotSpinning) {
  double start = t.fake.clock.Monotonic();
  EXPECT_EQ(AskMenu(st, "XMT:  All"), "");
  double waited = t.fake.clock.Monotonic() - start;
  EXPECT_GE(waited, 30);
  EXPECT_LT(waited, 30.5);
  EXPECT_LE(t.fake.host.idle_calls, 3);
}

// A wait that starts at an odd time leaves a rounding rest; it still ends.
TEST_F(UiTest, WaitEndsWhenOnlyARoundingRestIsLeft) {
  t.fake.clock.Advance(30.054945054945055);
  EXPECT_EQ(WaitForKey(st, 30), "");
  EXPECT_LE(t.fake.host.idle_calls, 2);
}

TEST_F(UiTest, MenuEnterIsAnEmptyAnswer) {
  keys.Type("\r");
  EXPECT_EQ(AskMenu(st, "FILE"), "");
}

TEST_F(UiTest, MenuDropsWeatherStationBytesWhileWaiting) {
  st.settings.WxStationKind = 1;
  st.settings.DevicePortName = "COM2:";
  t.fake.com[2].Open(SerialSettings{});
  t.fake.com[2].Feed("!!0123456789ABCDEF");
  AskMenu(st, "WX");
  EXPECT_EQ(t.fake.com[2].BytesWaiting(), 0);
}

struct LineCase {
  const char* typed;
  bool allow_n;
  const char* answer;
};

TEST_F(UiTest, LinePromptDefaultsAndN) {
  const LineCase cases[] = {
      {"\r", false, "LPT1"},     {"abc\r", false, "ABC"}, {"n\r", true, ""},
      {"n\r", false, "N"},       {"ab\bc\r", false, "AC"}, {"xy\x1b", false, "LPT1"},
  };
  for (const LineCase& c : cases) {
    keys.Type(c.typed);
    EXPECT_EQ(AskWithDefault(st, "Print to <filename> or", "LPT1", c.allow_n), c.answer) << c.typed;
  }
}

TEST_F(UiTest, LinePromptShowsDefaultAndKeepsTheTypedText) {
  keys.Type("Hello");
  AskWithDefault(st, "Prompt", "D", true);
  EXPECT_EQ(st.console.PromptText, "Hello");
  keys.Type("q");
  // The row shows the prompt while it waits; check it from inside by a
  // key that is not there yet: time out with what was typed.
  EXPECT_EQ(AskWithDefault(st, "Prompt", "D", true), "Q");
}

TEST_F(UiTest, NumberPromptChangesOnlyWhenTyped) {
  double v = 20;
  keys.Type("\r");
  AskNumber(st, v, "Speed in WPM");
  EXPECT_EQ(v, 20);
  keys.Type("-7.5\r");
  AskNumber(st, v, "Speed in WPM");
  EXPECT_EQ(v, -7.5);
  // A whole-number setting takes a huge answer saturated, never undefined.
  for (auto [typed, expected] : {std::pair{"1e12\r", INT_MAX}, {"-1e11\r", INT_MIN}, {"39.9\r", 39}}) {
    int n = 0;
    keys.Type(typed);
    AskNumber(st, n, "LIMIT Digi Path length");
    EXPECT_EQ(n, expected) << typed;
  }
}

}  // namespace
}  // namespace tavro::test
