// The path-length filter and the vicinity placement on their own.
#include "receive_fixture.h"
#include "rx/path_analysis.h"

namespace tavro::test {
namespace {

struct PathCase {
  std::string line;
  int limit;
  bool too_long;
};

TEST(PathTooLong, HopsUsedAndStarPosition) {
  const PathCase cases[] = {
      {"K1ABC>APRS,WIDE7-3:x", 39, true},    // 4 hops used, more than 3.9
      {"K1ABC>APRS,WIDE7-4:x", 39, false},   // 3 hops
      {"K1ABC>APRS,WIDE3-3:x", 39, false},   // none used
      {"K1ABC>APRS,WIDE7-3:x", 0, false},    // filter off
      {"K1ABC>APRS,WIDE7-3:x", 62, false},   // 4 hops within 6.2
      {"K1ABC>APRS,WIDE2-1:x", 4, true},     // Mscatter limit: one hop is too many
      {"K1ABC>APRS,DIGI1,DIGI2,DIGI3,DIGI4*:x", 20, true},   // "*" past s + 8 + limit
      {"K1ABC>APRS,DIGI1,DIGI2,DIGI3,DIGI4*:x", 39, false},
      {"K1ABC>APRS,DIGI1:x*y", 4, false},    // a "*" in the payload does not count
      {"K1ABC>APRS,WIDE", 39, false},        // cut off after WIDE
  };
  for (const PathCase& c : cases) {
    const int s = Instr(c.line, ">") - 1;
    EXPECT_EQ(PathTooLong(c.line, s, Instr(c.line, ":", 7), c.limit), c.too_long) << c.line << " limit " << c.limit;
  }
}

// The marks are searched sixteen places at a time: wherever they fall in
// the line, the first one counts, up to the line's last characters.
TEST(PathTooLong, MarksFoundAtEveryPlaceOfTheLine) {
  for (int pad = 0; pad <= 48; ++pad) {
    const std::string digis = "K1ABC>APRS," + std::string(static_cast<size_t>(pad), 'D');
    const std::string used = digis + ",WIDE7-3,WIDE3-3:x";
    const std::string unused = digis + ",WIDE3-3,WIDE7-3:x";
    EXPECT_TRUE(PathTooLong(used, 5, Instr(used, ":", 7), 39)) << used;
    EXPECT_FALSE(PathTooLong(unused, 5, Instr(unused, ":", 7), 39)) << unused;
    // A "*" past column 17 is too far for a limit of 4, also as the line's
    // last character or one of the last three.
    for (const std::string tail : {"", "A", "AB"}) {
      const std::string starred = digis + "*" + tail;
      const int size = static_cast<int>(starred.size());
      EXPECT_EQ(PathTooLong(starred, 5, size + 1, 4), 11 + pad + 1 > 17) << starred;
      EXPECT_FALSE(PathTooLong(digis + tail, 5, size + 1, 4)) << digis + tail;
    }
  }
}

// "GATE" anywhere past the source call marks a gateway, also where it ends
// the line; a "GATE" cut short does not.
TEST_F(ReceiveTest, GatewayFoundAtEveryPlaceOfTheLine) {
  for (int pad = 0; pad <= 48; ++pad) {
    const std::string head = "K1ABC>APRS:>" + std::string(static_cast<size_t>(pad), 'x');
    for (const std::string tail : {"", "y"}) {
      Receive(head + "GATE" + tail);
      EXPECT_EQ(st.rx.HeardMark, 'g') << head << "GATE" << tail;
      Receive(head + "GAT" + tail);
      EXPECT_EQ(st.rx.HeardMark, '*') << head << "GAT" << tail;
    }
  }
  Receive("GATE1>APRS:>" + std::string(30, 'x'));
  EXPECT_EQ(st.rx.HeardMark, '*');
}

TEST_F(ReceiveTest, VicinityRangeComesFromTheDigipeatersBrace) {
  // "{" 1600 gives a range of one minute: the offset stays within half of it.
  Known("WIDE1", "3900.00N/07700.00W#{1600");
  Known("FAR", "3900.00N/07700.00W#PHG5130");
  for (int i = 0; i < 20; ++i) {
    const std::string call = "STN" + std::to_string(i);
    Receive(call + ">APRS,WIDE1*:>hello");
    const LinePosition at = ParseLinePosition(Row(SlotOf(call)));
    EXPECT_NEAR(at.lat, 39.0, 0.5 / 60 + 0.01) << call;
  }
}

TEST_F(ReceiveTest, VicinityNeedsAKnownPosition) {
  Known("DIGI1", "0000.00N/00000.00W/");
  Receive("NEW1>APRS,DIGI1*:>on the air");
  EXPECT_EQ(Mid(Row(SlotOf("NEW1")), 19, 19), "0000.00N/00000.00W/");
}

TEST_F(ReceiveTest, KnownStationWithBoxInHeaderIsPlacedAgain) {
  Known("DIGI1", "3900.00N/07700.00W#PHG5130");
  const int slot = Known("OLD1", "4000.00N/07600.00W-old comment");
  Receive("OLD1>APRS,DIGI1*,BOX:>moved");
  EXPECT_EQ(Mid(Row(slot), 37, 9), ".vicinity");
  EXPECT_EQ(Row(slot).size(), 45u);
  // "BOX" in the payload is no reason to move it.
  const int other = Known("OLD2", "4000.00N/07600.00W-old comment");
  Receive("OLD2>APRS,DIGI1*:>in the BOX");
  EXPECT_EQ(Mid(Row(other), 19, 8), "4000.00N");
}

}  // namespace
}  // namespace tavro::test
