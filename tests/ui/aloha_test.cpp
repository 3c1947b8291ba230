/*
 * Checks the ALOHA circle from counting to drawing, and the channel load figure beside it.
 * Stations placed at known distances are sorted into one-mile bins, the bins are added up until
 * the total exceeds the asked number of users, and that mile becomes the radius which DrawAloha
 * puts on the map. ComputeAloha runs the whole chain and stores both the radius and the asked
 * number in the station state.
 */
#include "ui/aloha.h"

#include <cmath>

#include "map/aloha_circle.h"
#include "map/cursor.h"
#include "map/map_state.h"
#include "ui/ui_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

class AlohaTest : public UiTest {
 protected:
  AlohaTest() {
    st.core.OwnLat = 39;
    st.core.OwnLon = 77;
    st.table.StationLine[0] = Fit("OWN       @231200z3900.00N/07700.00W-", 80);
  }
  // A station this many statute miles north of the own station; 0: no position.
  void At(int slot, double miles) {
    std::string pos = "0000.00N/00000.00W";
    // A degree of latitude is 60 nautical miles of 1.1508 statute miles, so 10.5 miles become
    // about 0.152 degrees north of latitude 39.
    if (miles > 0) pos = FormatPosition(39 + miles / 1.1508 / 60, 77);
    st.table.StationLine[static_cast<size_t>(slot)] =
        Fit("S" + std::to_string(slot) + "        @231200z", 18) + pos + ">";
    // The count is the highest slot in use, so tests should fill the slots from 1 without gaps.
    st.table.StationCount = std::max(st.table.StationCount, slot);
  }
};

TEST_F(AlohaTest, TenStationsHeardAndSixtyAskedForAskNine) {
  // Stations stand at 1.5, 2.5 and so on, giving one in each bin from 1 to 10. The running total
  // passes 9 at bin 10, and later passes 4 at bin 5.
  for (int k = 1; k <= 10; ++k) At(k, k + 0.5);
  st.map.MapCenterLat = 10;  // the circle is around the own station
  keys.Type("\r");
  ComputeAloha(st);
  EXPECT_EQ(st.map.MapCenterLat, 39);
  EXPECT_EQ(st.map.AlohaRadius, 10);  // the total first exceeds 9 at 10 miles
  EXPECT_EQ(Notice(), "Your 9 user ALOHA circle is 10 miles.");
  // The asked number is kept as the next default.
  keys.Type("4\r");
  ComputeAloha(st);
  EXPECT_EQ(st.ui.aux.AlohaUsers, 4);
  EXPECT_EQ(st.map.AlohaRadius, 5);
}

// Bins hold whole miles rounded down: 3.5 falls in bin 3 and 199.5 in the last one used here.
TEST_F(AlohaTest, NearStationsAndStationsWithoutAPositionCountAtZeroFarOnesNever) {
  At(1, 0.4);
  At(2, 0);
  At(3, 0);
  At(4, 3.5);
  At(5, 250);
  At(6, 199.5);
  st.map.MapCenterLat = 39;
  st.map.MapCenterLon = 77;
  const std::array<int, 201> counts = AlohaDistanceCounts(st);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[3], 1);
  EXPECT_EQ(counts[199], 1);
  int all = 0;
  for (int c : counts) all += c;
  EXPECT_EQ(all, 5);  // 250 miles does not count
  // The three stations in bin 0 do not end the search even when 0 users are asked for, so the
  // answer is mile 3 and not a circle without size.
  EXPECT_EQ(AlohaRadiusOf(counts, 0, 0), 3);
  EXPECT_EQ(AlohaRadiusOf(counts, 5, 0), 199);  // never exceeded: the farthest
  EXPECT_EQ(AlohaRadiusOf(std::array<int, 201>{}, 5, 7), 7);  // nobody: unchanged
}

TEST_F(AlohaTest, TheCircleIsDrawnOnTheMapOnlyWhenThereIsARadius) {
  st.map.MapScale = 51;  // one pixel a mile
  st.core.VerticalCentre = 175;
  DrawAloha(st);
  EXPECT_EQ(st.platform.screen->Point(330, 175), 0);
  st.map.AlohaRadius = 10;
  DrawAloha(st);
  // The screen centre is column 320, so ten miles at one pixel a mile reach column 330. The lit
  // neighbour at 331 makes the line at least two pixels thick.
  EXPECT_EQ(st.platform.screen->Point(330, 175), 14);
  EXPECT_EQ(st.platform.screen->Point(331, 175), 14);
}

// The figures fit packets / seconds * 200: 8 in 20 seconds give 80%. Two packets in 20 seconds
// would be 20%, which is not shown. Count and time start afresh even when nothing is shown.
TEST_F(AlohaTest, ChannelLoadFromThePacketsSinceTheLastMeasurement) {
  struct Case {
    long packets;
    double seconds;
    const char* shown;  // "" when nothing is shown
    int colour;
  };
  const Case cases[] = {
      {15, 30, " Channel Load 100%", 12},
      {2, 20, "", 0},
      {8, 20, " Channel Load 80%", 14},
      {5, 20, " Channel Load 50%", 10},
      {900, 700, "", 0},  // too long since the last measurement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packets);
    st.platform.screen->Cls();
    st.core.Now = 50000;
    st.core.ChannelLoadTime = 50000 - c.seconds;
    st.core.HeardPacketCount = c.packets;
    ShowChannelLoad(st);
    EXPECT_EQ(RTrim(Mid(Row(41), 62)), c.shown);
    if (c.colour) {
      // Column 62 starts at pixel 61 * 8 = 488 and holds the leading blank, so this reads the
      // background colour and not a letter.
      EXPECT_EQ(st.platform.screen->Point(488, 40 * 8 + 2), c.colour);
    }
    EXPECT_EQ(st.core.ChannelLoadTime, 50000);
    EXPECT_EQ(st.core.HeardPacketCount, 0);
  }
}

TEST_F(AlohaTest, TheHintBox) {
  DrawHelpHint(st);
  EXPECT_EQ(Mid(Row(3), 50, 30), " Hit OPS-ShowALOHA to see your");
  EXPECT_EQ(Mid(Row(6), 50, 30), " see how few  hops are needed!");
  EXPECT_EQ(Mid(Row(7), 58, 15), "Use F1 for HELP");
}

}  // namespace
}  // namespace tavro::test
