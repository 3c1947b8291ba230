#include "rx/grid_square.h"

#include <string>
#include <vector>

#include "payload_fixture.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro::test {
namespace {

using GridSquareReport = PayloadTest;

struct GridCase {
  const char* line;
  const char* image;
};

TEST_F(GridSquareReport, LocatorsInEveryPlaceBecomePositions) {
  const std::vector<GridCase> cases = {
      // Four characters in brackets: 1 degree ambiguity, spread by the call.
      {"W3XA>APRS:[FN20] /-Net", "W3XA      /211015z400 .  N/0760 .  W/[FN20] /-Net"},
      // Six characters in brackets (symbol is the character after them).
      {"VE3BWM-7>ID,qAR,N3HYM-9:[EN82NH] DIGI/NODE VE3BWM-7",
       "VE3BWM-7  /211015z4218.  N/08254.  W][EN82NH] DIGI/NODE VE3BWM-7"},
      // A status with a leading locator, table and symbol.
      {"AB1OC-10>APWW10,TCPIP*,qAC,T2NUERNBG:>FN42er/# Hollis, NH iGate Operational",
       "AB1OC-10  /211015z4243.  N/07138.  W#>FN42er/# Hollis, NH iGate Operational"},
      // A CQ with the locator as the next path element.
      {"W3XA>CQ,RELAY*,FN20AB:Anyone around", "W3XA      /211015z4002.  N/07559.  WGAnyone around"},
      // "]" with the locator as the destination; the payload shifts by 3.
      {"W3XA>FN20AB:]/[-hello", "W3XA      /211015z4002.  N/07559.  W/-hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    DecodeGridSquare(st);
    EXPECT_EQ(st.core.PrevLine, Fit(c.image, 80));
    EXPECT_EQ(st.rx.DecodeMark, "GdSq");
    EXPECT_EQ(st.core.CommitRequest, -1);
    EXPECT_EQ(st.rx.StatusChanged, 0);
  }
}

TEST_F(GridSquareReport, FourCharacterSquareIsPlacedAsTheCallSpreadsIt) {
  Receive("W3XA>APRS:[FN20] /-Net");
  DecodeGridSquare(st);
  LinePosition pos = ParseLinePosition(st.core.PrevLine);
  EXPECT_NEAR(pos.lat, 40.0, 1e-9) << "blanked minutes read as whole degrees";
  EXPECT_NEAR(pos.lon, 76.0, 1e-9);
}

TEST_F(GridSquareReport, SpaceModeReadsTheDestination) {
  st.settings.SpaceMode = -1;
  Receive("W3XA>FN20AB,ARISS:hello");
  DecodeGridSquare(st);
  EXPECT_EQ(Mid(st.core.PrevLine, 11, 26), "/211015z4002.  N/07559.  W");
  EXPECT_EQ(Mid(st.core.PrevLine, 38), Fit("hello", 43));
}

TEST_F(GridSquareReport, InvalidLocatorsGiveNoPosition) {
  const std::vector<std::string> lines = {
      "W3XA>APRS:[FN2X] no digit", "W3XA>APRS:[FZ20] latitude 160", "W3XA>APRS:[FN20A1] bad sub-square",
      "W3XA>APRS:[12AB] digits first", "W3XA>APRS:>no locator here", "W3XA>APRS:[", "W3XA>APRS:>",
      "W3XA>APRS:>ok",  // the template must not complete a short status into a locator
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    Receive(line);
    DecodeGridSquare(st);
    EXPECT_EQ(st.core.CommitRequest, 0);
    EXPECT_EQ(st.rx.StatusChanged, -1) << "the text stays for the beacon store";
  }
  EXPECT_EQ(ParseGridSquare(st, "X>Y:[FZ20]", 4, "W3XA").comment, "c");
  EXPECT_EQ(ParseGridSquare(st, "X>Y:[FZ20]", 4, "W3XA").position, "");
}

TEST_F(GridSquareReport, CommentsOfTheLocatorForms) {
  const std::string dots(36, '.');
  EXPECT_EQ(ParseGridSquare(st, "X>Y:[FN20] hi", 4, "W3XA").comment, "q hi" + dots);
  EXPECT_EQ(ParseGridSquare(st, "X>Y:[FN20AB] hi", 4, "W3XA").comment, "G hi" + dots);
  // Meteor scatter: heading 12 ("C") x 10 degrees, power 5 squared x 100 watts (last 3 digits).
  EXPECT_EQ(ParseGridSquare(st, "X>Y:[FN20AB] ^C5", 4, "W3XA").comment, "G120/500 watts Meteor Scatter!" + dots);
  EXPECT_EQ(ParseGridSquare(st, "X>Y:[FN20AB] ^03", 4, "W3XA").comment, "G000/900 watts Meteor Scatter!" + dots);
}

TEST_F(GridSquareReport, LocatorIsAnnouncedInMorseWhenAsked) {
  ParseGridSquare(st, "X>Y:[fn20ab]", 4, "W3XA");
  EXPECT_TRUE(ts.fake.speaker.MorseSent().empty());
  st.settings.CwAnnounce = -1;
  ParseGridSquare(st, "X>Y:[fn20ab]", 4, "W3XA");
  EXPECT_EQ(ts.fake.speaker.MorseSent(), std::vector<std::string>{"FN20"});
}

}  // namespace
}  // namespace tavro::test
