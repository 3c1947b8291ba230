/*
 * Feeds received DX spots to StoreDxSpot and watches two results: the text, fitted to 70 columns,
 * in the ResourceLines ring, and the string handed back for the map, which is empty when there is
 * nothing to place.
 */
#include <string>
#include <vector>

#include "payload_fixture.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro::test {
namespace {

class DxSpotStore : public PayloadTest {
 protected:
  // A spot to be placed on the map is handed back.
  void Spot(const std::string& text) {
    Receive("N0CALL>APRS:DX de " + text);
    const std::string spot = StoreDxSpot(st);
    if (!spot.empty()) placed.push_back(spot);
  }
  std::vector<std::string> placed;
};

TEST_F(DxSpotStore, SpotsFillTheRingAndArePlaced) {
  std::string spot = "K1TTT:     14025.0  JA1XYZ       CW 599                          1830Z";
  Spot(spot);
  EXPECT_EQ(st.rx.ResourceIndex, 1);
  EXPECT_EQ(st.rx.ResourceLines[1], Fit(spot, 70));
  EXPECT_EQ(placed, std::vector<std::string>{Fit(spot, 70)});

  Spot(spot);
  EXPECT_EQ(st.rx.ResourceIndex, 1) << "a repeated spot is not stored again";
  EXPECT_EQ(placed.size(), 1u);

  // i = 2 to 9 fill rows 2 to 9; i = 10 wraps to row 1 and replaces the first spot with 140210.0.
  for (int i = 2; i <= 10; ++i) Spot("K1TTT:     1402" + std::to_string(i) + ".0  JA1XYZ");
  EXPECT_EQ(st.rx.ResourceIndex, 1) << "rows 1 to 9, then back to 1";
  EXPECT_EQ(RTrim(st.rx.ResourceLines[1]), "K1TTT:     140210.0  JA1XYZ");
  EXPECT_EQ(RTrim(st.rx.ResourceLines[0]), "") << "row 0 is the own resource line";
}

TEST_F(DxSpotStore, SatelliteSpotsAreNotPlaced) {
  // The 63 dots put SATS at column 64 of the spot. It is still stored in row 1.
  Spot(std::string(63, '.') + "SATS here");
  EXPECT_EQ(st.rx.ResourceIndex, 1);
  EXPECT_TRUE(placed.empty());
}

}  // namespace
}  // namespace tavro::test
