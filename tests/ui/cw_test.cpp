/*
 * Checks the sounds as a list of frequency and length pairs queued on the fake speaker. Lengths
 * are in clock ticks of 1/18.2 second, and a tone of 20000 Hz serves as silence. SendCw turns text
 * into such pairs at CwSpeed and Beep plays fixed patterns by number; both respect BeepsOff and
 * Dozing.
 */
#include "core/cw.h"

#include "ui_fixture.h"

namespace tavro::test {
namespace {

using Tones = std::vector<std::pair<double, double>>;

TEST_F(UiTest, MorseAtTwentyWordsPerMinute) {
  st.settings.CwSpeed = 20;
  SendCw(st, "E");
  // A dot lasts 15 / CwSpeed ticks, here 15 / 20 = 0.75. A gap of one dot follows the element and
  // three more end the letter, while a dash is 3 * 0.75 = 2.25.
  const double d = 0.75;
  EXPECT_EQ(t.fake.speaker.tones, (Tones{{800, d}, {20000, d}, {20000, 3 * d}}));
  t.fake.speaker.tones.clear();
  SendCw(st, "t");
  EXPECT_EQ(t.fake.speaker.tones.front(), (std::pair<double, double>{800, 2.25}));
}

TEST_F(UiTest, MorseSpeedFloorIsFiveAndStays) {
  st.settings.CwSpeed = 2;
  SendCw(st, "E");
  // The setting itself is raised, not just the speed of this text. The dot is then 15 / 5 = 3
  // ticks.
  EXPECT_EQ(st.settings.CwSpeed, 5);
  EXPECT_EQ(t.fake.speaker.tones.front().second, 3);
}

TEST_F(UiTest, MorseSkipsUnknownCharactersAndSpacesAreWordGaps) {
  SendCw(st, "!");
  EXPECT_TRUE(t.fake.speaker.tones.empty());
  SendCw(st, ".");
  // The full stop has six elements, each a tone and a gap, plus one gap that ends the letter.
  EXPECT_EQ(t.fake.speaker.tones.size(), 6u * 2 + 1);
  t.fake.speaker.tones.clear();
  SendCw(st, " ");
  EXPECT_EQ(t.fake.speaker.tones, (Tones{{20000, 2.25}, {20000, 0.75}, {20000, 2.25}, {20000, 0.75},
                                          {20000, 2.25}, {20000, 0.75}}));
}

TEST_F(UiTest, LongMorseTextsShowTheNotice) {
  SendCw(st, "NAK");
  EXPECT_EQ(Notice(), "");
  SendCw(st, "HI HI HI");
  EXPECT_EQ(Notice(), "Paused - Sending CW");
}

// The notice must stay away too, since nothing is being sent that would hold up the operator.
TEST_F(UiTest, MorseIsSilentWhileDozingOrWithBeepsOff) {
  st.core.Dozing = -1;
  SendCw(st, "HI HI HI");
  st.core.Dozing = 0;
  st.settings.BeepsOff = -1;
  SendCw(st, "HI HI HI");
  EXPECT_TRUE(t.fake.speaker.tones.empty());
  EXPECT_EQ(Notice(), "");
}

TEST_F(UiTest, BeepPatterns) {
  struct Case {
    int kind;
    Tones tones;
  };
  const Case cases[] = {
      {2, {{700, 1}}},
      {7, {{1000, 1}, {1500, 1}, {2250, 1}}},
      {9, {{200, 3}, {700, 3}, {1500, 3}, {200, 3}, {700, 3}, {1500, 3}, {200, 3}, {700, 3}, {1500, 3}}},
      {11, {{1200, 4}, {2200, 5}, {700, 4}}},
      {3, {}},
  };
  for (const Case& c : cases) {
    t.fake.speaker.tones.clear();
    Beep(st, c.kind);
    EXPECT_EQ(t.fake.speaker.tones, c.tones) << c.kind;
  }
  t.fake.speaker.tones.clear();
  const double before = t.fake.clock.Monotonic();
  Beep(st, 14);
  ASSERT_EQ(t.fake.speaker.tones.size(), 16u);
  for (size_t i = 0; i < 16; i += 2) {
    EXPECT_EQ(t.fake.speaker.tones[i], (std::pair<double, double>{2000, 1}));
    EXPECT_EQ(t.fake.speaker.tones[i + 1].first, 20000);  // the 0.05 s gap, silent
    // 0.05 seconds are 0.91 ticks, so dividing by 18.2 gives the seconds back.
    EXPECT_NEAR(t.fake.speaker.tones[i + 1].second / 18.2, 0.05, 1e-9);
  }
  EXPECT_EQ(t.fake.clock.Monotonic(), before);  // queued: the alarm never holds up the loop
}

// With beeps off, pattern 1 still sounds while pattern 9 is dropped. Dozing silences even pattern
// 1, so the count stays at one.
TEST_F(UiTest, BeepsOffLeavesOnlyTheShortTone) {
  st.settings.BeepsOff = -1;
  Beep(st, 9);
  Beep(st, 1);
  EXPECT_EQ(t.fake.speaker.tones, (Tones{{700, 0.3}}));
  st.core.Dozing = -1;
  Beep(st, 1);
  EXPECT_EQ(t.fake.speaker.tones.size(), 1u);
}

}  // namespace
}  // namespace tavro::test
