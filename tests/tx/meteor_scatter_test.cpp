/*
 * Checks meteor scatter operation from its parts upward: the one-character heading and power
 * codes, the choice of sector, the operator's setup dialogue, and the bursts written as the clock
 * moves through a minute. Setup leaves the burst text in the status line and the duty cycle and
 * sector in st.tx, and the stepping test sets those same fields directly.
 */
#include "tx/meteor_scatter.h"

#include <gtest/gtest.h>

#include "support/scripted_answers.h"
#include "tx/tx_state.h"
#include "tx_fixture.h"

namespace tavro {
namespace {

using test::TxStation;

TEST(MeteorScatter, BurstCharacters) {
  EXPECT_EQ(HeadingCharacter(0), '0');
  EXPECT_EQ(HeadingCharacter(90), '9');
  EXPECT_EQ(HeadingCharacter(120), 'C');
  // A heading between tens rounds to the nearest code, halves to the even one.
  EXPECT_EQ(HeadingCharacter(95), 'A');
  EXPECT_EQ(HeadingCharacter(85), '8');
  EXPECT_EQ(HeadingCharacter(87), '9');
  // These values fit the square root of a hundredth of the power, held to 1 through 9: 900 gives
  // 3, 10000 would give 10 and becomes 9, and 5 is raised to 1.
  EXPECT_EQ(PowerCharacter(100), '1');
  EXPECT_EQ(PowerCharacter(10000), '9');
  EXPECT_EQ(PowerCharacter(5), '1');
  EXPECT_EQ(PowerCharacter(900), '3');
}

TEST(MeteorScatter, SectorsByPositionAndByTheClock) {
  EXPECT_EQ(DefaultSector(Fit("X         @000000z3800.00N/07700.00W-", 80)), 2);
  EXPECT_EQ(DefaultSector(Fit("X         @000000z3800.00N/10500.00W-", 80)), 3);
  EXPECT_EQ(DefaultSector(Fit("X         @000000z4500.00N/10500.00W-", 80)), 4);
  EXPECT_EQ(DefaultSector(Fit("X         @000000z4500.00N/07700.00W-", 80)), 1);
  // A minute has four sectors of 15 seconds, so second 14 is still in sector 1 and second 15 opens
  // sector 2.
  EXPECT_EQ(SectorOfSeconds(0), 1);
  EXPECT_EQ(SectorOfSeconds(14), 1);
  EXPECT_EQ(SectorOfSeconds(15), 2);
  EXPECT_EQ(SectorOfSeconds(44), 3);
  EXPECT_EQ(SectorOfSeconds(59), 4);
}

TEST(MeteorScatter, SetUpWritesTheBurstTextAndSettings) {
  TxStation t;
  test::ScriptedAnswers answers;
  answers.Install(t.st);
  answers.answers = {"120", "100", "CQ MS", "10", ""};
  MeteorScatterSetup(t.st);
  EXPECT_EQ(t.st.settings.MeteorScatterMode, -1);
  EXPECT_EQ(t.st.core.PathLengthLimit, 4);
  // Heading 120 becomes C and power 100 becomes 1. The ninth character checks that the old status
  // text was blanked behind them.
  EXPECT_EQ(Mid(t.st.table.StatusLines[0], 26, 9), "CQ MS^C1 ");
  EXPECT_DOUBLE_EQ(t.st.tx.MsDutyCycle, 10);
  // The empty fifth answer takes the default sector from the station's position.
  EXPECT_EQ(t.st.tx.MsSector, 2);  // 38 58 N, 076 W
  ASSERT_EQ(answers.asked.size(), 5u);
  EXPECT_EQ(answers.asked[4], "NE=1, SE=2, SW=3 & NW=4.  Select transmit sector");
}

TEST(MeteorScatter, BurstsOnlyInTheOwnSectorRepeatedByDutyCycle) {
  struct Case {
    double duty;
    int repeats;
    bool every_tick;
  } cases[] = {{100, 20, true}, {50, 14, false}, {10, 9, false}};
  for (const Case& c : cases) {
    TxStation t;
    // SetMid overwrites in place, so without this blanking the end of the longer "On the air"
    // would stay behind the burst text.
    SetMid(t.st.table.StatusLines[0], 26, Space(55));
    SetMid(t.st.table.StatusLines[0], 26, "CQ MS^91");
    t.st.tx.MsDutyCycle = c.duty;
    t.st.tx.MsSector = 2;
    int bursts = 0, ticks = 0;
    for (int minute = 0; minute < 20; ++minute) {
      for (int s : {3, 20, 35, 50}) {
        // 40000 % 60 is 40, so the minutes start at 39960 and the four seconds fall one in each
        // sector.
        t.SetNow(40000 + minute * 60 + s - 40000 % 60);
        MeteorScatterStep(t.st);
        const std::string w = t.Written();
        if (SectorOfSeconds(s) != 2) {
          EXPECT_EQ(w, "") << s;
          continue;
        }
        ++ticks;
        if (w.empty()) continue;
        ++bursts;
        std::string one = "[FM18sx]CQ MS^91\r";
        std::string all;
        for (int i = 0; i < c.repeats; ++i) all += one;
        // One step writes the whole run of repeats. The counts fit 8 + 0.12 * duty: 20 for 100, 14
        // for 50 and 9.2, cut to 9, for 10.
        EXPECT_EQ(w, all);
      }
    }
    if (c.every_tick) EXPECT_EQ(bursts, ticks);
    else EXPECT_LT(bursts, ticks);
    EXPECT_GT(bursts, 0);
  }
}

}  // namespace
}  // namespace tavro
