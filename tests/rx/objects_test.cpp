/*
 * Runs DecodeObject on packets that carry an object or item and checks how the sender's line
 * becomes a report from the object itself. Receive comes first: it sets up the line and gives the
 * sender a row. DecodeObject then moves CurrentSlot and SourceCall to the named object, rewrites
 * Line and leaves the new row in PrevLine with a commit requested. A payload that is no object
 * returns false and requests no commit.
 */
#include <string>
#include <vector>

#include "payload_fixture.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro::test {
namespace {

using ObjectReport = PayloadTest;

struct ObjectCase {
  const char* line;
  const char* name;
  const char* image;  // columns 1-74; 75-80 hold the owner tag
  const char* tag;
};

TEST_F(ObjectReport, ObjectsAndItemsBecomeRowsOfTheirOwn) {
  const std::vector<ObjectCase> cases = {
      {"N0CALL-12>APRS:)TEST!4903.50N/07201.75WAcomment", "TEST", "TEST      *211015z4903.50N/07201.75WAcomment",
       "<L-12>"},
      {"N0CALL>APRS,WIDE2-1:;LEADER   *092345z4903.50N/07201.75W>088/036", "LEADER",
       "LEADER    *092345z4903.50N/07201.75W>088/036", "<CALL>"},
      // The old form: a name and the marker, no ";".
      {"AB1>APRS:FIELD DAY*092345z4903.50N/07201.75W;Park", "FIELD DAY", "FIELD DAY *092345z4903.50N/07201.75W;Park",
       "<AB1>"},
      // Compressed positions keep the tag although they grow.
      {"N0CALL>APRS:;STORM    *092345z/5L!!<*e7>7P[", "STORM", "STORM     *092345z4930.00N/07245.01W>088/036/",
       "<CALL>"},
      // An item name longer than 9 characters is cut.
      {"N0CALL>APRS:)LONGITEMNAME!4903.50N/07201.75WA", "LONGITEMN", "LONGITEMN *211015z4903.50N/07201.75WA", "<CALL>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Receive(c.line);
    // Taken before DecodeObject, which moves CurrentSlot from the sender to the object.
    int sender = st.core.CurrentSlot;
    ASSERT_TRUE(DecodeObject(st));
    int slot = SlotOf(c.name);
    ASSERT_GT(slot, 0);
    EXPECT_NE(slot, sender);
    EXPECT_EQ(st.core.CurrentSlot, slot);
    EXPECT_EQ(st.rx.SourceCall, Fit(c.name, 9));
    EXPECT_EQ(st.rx.ObjectFlag, -1);
    EXPECT_EQ(st.rx.ObjectKilled, 0);
    EXPECT_EQ(st.core.CommitRequest, -1);
    EXPECT_EQ(st.rx.DecodeMark, "Pos:");
    EXPECT_EQ(Left(st.core.PrevLine, 74), Fit(c.image, 74));
    // The tag is the last four characters of the sender's call in angle brackets: N0CALL-12 gives
    // <L-12>, and the short AB1 gives <AB1> and a blank.
    EXPECT_EQ(Mid(st.core.PrevLine, 75), Fit(c.tag, 6));
  }
}

TEST_F(ObjectReport, RewrittenLineHasTheObjectAsSource) {
  Receive("N0CALL>APRS,WIDE2-1:;LEADER   *092345z4903.50N/07201.75W>");
  ASSERT_TRUE(DecodeObject(st));
  // The name is padded to ten columns and the ";" is gone, so the colon moves from column 20 to 24
  // and PayloadStart must move with it.
  EXPECT_EQ(Left(st.rx.Line, 28), "LEADER    >APRS,WIDE2-1:*092");
  EXPECT_EQ(CharAt(st.rx.Line, st.rx.PayloadStart), ':');
}

TEST_F(ObjectReport, KilledObjectTurnsItsRowToKilled) {
  Receive("N0CALL>APRS:;LEADER   *092345z4903.50N/07201.75W>");
  ASSERT_TRUE(DecodeObject(st));
  int slot = st.core.CurrentSlot;
  Receive("N0CALL>APRS:;LEADER   _092346z4903.50N/07201.75W>");
  ASSERT_TRUE(DecodeObject(st));
  EXPECT_EQ(st.core.CurrentSlot, slot);
  EXPECT_EQ(st.rx.ObjectKilled, -1);
  // The "_" marker becomes "-" in column 10, and the stamp is that of the kill, 092346z. The row
  // keeps its slot, and a commit is still requested.
  EXPECT_EQ(Left(st.core.PrevLine, 37), "LEADER    -092346z4903.50N/07201.75W>");
  EXPECT_EQ(st.core.CommitRequest, -1);
}

TEST_F(ObjectReport, KillOfAnUnknownObjectMakesNoRow) {
  const std::vector<std::string> kills = {"N0CALL>APRS:;GONE     _092345z4903.50N/07201.75W>",
                                          "N0CALL>APRS:GONE     _092345z4903.50N/07201.75W>"};
  for (const auto& line : kills) {
    SCOPED_TRACE(line);
    Receive(line);
    // Counted after Receive, which already adds a row for a new sender, so only a row made by
    // DecodeObject would show.
    int count = st.table.StationCount;
    ASSERT_TRUE(DecodeObject(st));
    EXPECT_EQ(st.rx.DecodeMark, "Kld:");
    EXPECT_EQ(st.table.StationCount, count);
    EXPECT_EQ(SlotOf("GONE"), -1);
    EXPECT_EQ(st.core.CommitRequest, 0);
  }
}

TEST_F(ObjectReport, PayloadsThatAreNoObjectsAreLeftAlone) {
  const std::vector<std::string> lines = {
      "N0CALL>APRS:NOT AN OB*no position in this text",  // old form needs a latitude hemisphere
      "N0CALL>APRS:)ITEM_4903.50N/07201.75WA",             // an item without "!"
      "N0CALL>APRS:;SHORT", "N0CALL>APRS:;", "N0CALL>APRS:)", "N0CALL>APRS:)!",
      "N0CALL>APRS:;         *092345z4903.50N/07201.75W>",  // a blank name
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    Receive(line);
    int count = st.table.StationCount;
    // The kill of an unknown object differs: it makes no row either, but returns true with the
    // mark Kld:.
    EXPECT_FALSE(DecodeObject(st));
    EXPECT_EQ(st.rx.ObjectFlag, 0);
    EXPECT_EQ(st.table.StationCount, count);
    EXPECT_EQ(st.core.CommitRequest, 0);
  }
}

TEST_F(ObjectReport, ObjectNotInTheTableIsAddedOnlyOnce) {
  Receive("N0CALL>APRS:;LEADER   *092345z4903.50N/07201.75W>");
  DecodeObject(st);
  int count = st.table.StationCount;
  // Receive gives W1AW a row of its own, while LEADER is found by name and keeps its single row;
  // the tag then names W1AW.
  Receive("W1AW>APRS:;LEADER   *092347z4903.51N/07201.75W>");
  DecodeObject(st);
  EXPECT_EQ(st.table.StationCount, count + 1) << "only the new sender's row";
  EXPECT_EQ(Mid(st.core.PrevLine, 75), "<W1AW>") << "the latest sender owns it";
}

}  // namespace
}  // namespace tavro::test
