// Every decoder on real and cut-off packets: no decoder reads or writes
// outside its texts (run under the sanitizers) and rows keep their widths.
#include <random>
#include <string>
#include <vector>

#include "payload_fixture.h"
#include "rx/payload.h"
#include "rx/rx_state.h"
#include "support/test_paths.h"

namespace tavro::test {
namespace {

class PayloadRobustness : public PayloadTest {
 protected:
  // One line through the decoders in the order the dispatcher tries them.
  void DecodeAll(const std::string& line) {
    // Starts the tables afresh before Receive picks the sender's row; done later, the current slot
    // would still refer to the old table.
    if (st.table.StationCount > 290 || st.table.StatusCount > 170 || st.table.MonitorCount > 170) {
      st.table.Create();
    }
    // Receive counts its columns from these two marks, so a line cut before its colon, such as
    // "N0CALL>APRS", is passed over.
    if (Instr(line, ">") < 2 || Instr(line, ":", 7) == 0) return;
    Receive(line);
    std::string payload = Mid(st.rx.Line, st.rx.PayloadStart + 1);
    if (!MicEVariantOf(payload).empty()) DecodeMicE(st, Destination6());
    if (Left(payload, 6) == "DX de ") {
      // A DX spot or a recognised object ends the search; the position and grid decoders run only
      // when neither matched.
      StoreDxSpot(st);
    } else if (!DecodeObject(st)) {
      DecodePosition(st);
      DecodeGridSquare(st);
    }
    StoreBeacon(st);
    // The last argument is the nine-character addressee field after the type character of a
    // message.
    StoreTraffic(st, st.rx.Line, st.rx.PayloadStart + 1, st.rx.SourceCall, Mid(st.rx.Line, st.rx.PayloadStart + 2, 9));
    CheckWidths();
  }

  void CheckWidths() {
    // Receive empties the image, so its width is only checked when a decoder asked for a commit.
    if (st.core.CommitRequest) {
      ASSERT_EQ(st.core.PrevLine.size(), 80u) << st.rx.Line;
    }
    for (int i = 0; i <= st.table.StationCount; ++i) ASSERT_EQ(Row(i).size(), 80u);
    for (int i = 0; i <= st.table.StatusCount; ++i) ASSERT_EQ(st.table.StatusLines[static_cast<size_t>(i)].size(), 80u);
    ASSERT_EQ(st.table.TrafficLines[static_cast<size_t>(st.table.TrafficIndex)].size(), 80u);
  }
};

TEST_F(PayloadRobustness, SampleLinesWholeAndCut) {
  std::vector<std::string> lines = SamplePacketLines();
  if (lines.empty()) GTEST_SKIP() << MissingSamplesNote();
  int committed = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    DecodeAll(lines[n]);
    if (st.core.CommitRequest) ++committed;
    if (n % 16 != 0) continue;
    // Cuts at each length from one character to one short of the whole: a line of 100 characters
    // gives 99 more runs.
    for (size_t cut = 1; cut < lines[n].size(); ++cut) DecodeAll(lines[n].substr(0, cut));
  }
  EXPECT_GT(committed, static_cast<int>(lines.size() / 4)) << "most sample lines carry a position";
}

TEST_F(PayloadRobustness, RandomPayloadsAfterEveryTypeCharacter) {
  // The fixed seed repeats the same payloads on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  const std::string types = "!=@/*-;)`'[]>_$:?T\x1c\x1d";
  for (int i = 0; i < 20000; ++i) {
    std::string payload(1, types[random() % types.size()]);
    int length = static_cast<int>(random() % 90);
    for (int k = 0; k < length; ++k) payload += static_cast<char>(random() % 256);
    // Each third line has a destination that Mic-E can decode. In the others the destination is
    // CQ, so Receive sets CqPathPos to 16, the column of the "*," after RELAY.
    DecodeAll("N0CALL>" + std::string(i % 3 == 0 ? "S32U6T" : "CQ,RELAY*,FN20AB") + ":" + payload);
  }
}

}  // namespace
}  // namespace tavro::test
