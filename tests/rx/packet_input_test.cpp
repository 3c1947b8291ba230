// The receive step with a TNC on COM1: line framing across reads and
// pauses, the RecentPackets ring and the VIEW page.
#include <deque>

#include "receive_fixture.h"
#include "rx/rx_state.h"
#include "rx/view_buffer.h"
#include "station/main_loop.h"
#include "station/receive_line.h"
#include "support/scripted_answers.h"

namespace tavro::test {
namespace {

// A TNC that hands over its output in the chunks the test gives, one chunk
// per read, as a serial driver would between passes.
class ChunkedTnc : public SerialChannel {
 public:
  void Open(const SerialSettings&) override {}
  void Close() override {}
  bool IsOpen() const override { return true; }
  int BytesWaiting() override { return chunks.empty() ? 0 : static_cast<int>(chunks.front().size()); }
  std::string Read(int) override {
    if (chunks.empty()) return {};
    std::string out = chunks.front();
    chunks.pop_front();
    ++reads;
    return out;
  }
  void Write(std::string_view) override {}
  void SetModemControl(bool, bool) override {}
  ModemStatus GetModemStatus() override { return {}; }
  std::string Describe() const override { return "chunked"; }

  std::deque<std::string> chunks;
  int reads = 0;
};

class PacketInputTest : public ReceiveTest {
 protected:
  PacketInputTest() {
    st.settings.TncPortName = "COM1:";
    ts.fake.platform.com[1] = &tnc;
  }
  ChunkedTnc tnc;
};

TEST_F(PacketInputTest, LineSplitAcrossReadsIsJoinedAndRestKept) {
  tnc.chunks = {"\x01\x02K1ABC>APRS:!4903.5", "0N/07201.75W-x\r\nK2A", "BC>APRS:>second line\r"};
  PollTncPort(st);  // half a line: held, nothing decoded, nothing waited for
  EXPECT_EQ(st.core.PacketCount, 0);
  EXPECT_EQ(ts.fake.clock.Monotonic(), 0);
  PollTncPort(st);
  EXPECT_EQ(st.rx.DecodeMark, "Pos:");
  EXPECT_GT(SlotOf("K1ABC"), 0);
  EXPECT_EQ(st.core.TncRxBuffer.Held(), "K2ABC>APRS:>second line\r");  // all the port held is taken in
  EXPECT_EQ(st.core.PacketCount, 1);
  PollTncPort(st);
  EXPECT_EQ(st.rx.DecodeMark, "New:");
  EXPECT_GT(SlotOf("K2ABC"), 0);
  EXPECT_EQ(st.core.TncRxBuffer.Held(), "");
  EXPECT_EQ(st.rx.RecentPackets[1], "K2ABC>APRS:>second line");
}

TEST_F(PacketInputTest, LinesHeldTogetherAreEachTakenWithoutNewBytes) {
  tnc.chunks = {"K1ABC>APRS:>one\r\nK2ABC>APRS:>two\r\nK3ABC>APRS:>three\r\n"};
  for (int n = 1; n <= 3; ++n) {
    PollTncPort(st);
    EXPECT_EQ(st.core.PacketCount, n);
  }
  EXPECT_EQ(st.rx.RecentPackets[2], "K3ABC>APRS:>three");
  EXPECT_EQ(st.core.TncRxBuffer.Held(), "");
  PollTncPort(st);  // the trailing line feed is no line of its own
  EXPECT_EQ(st.core.PacketCount, 3);
}

TEST_F(PacketInputTest, LineWithoutCarriageReturnTakenAfterOneQuietSecond) {
  tnc.chunks = {"K1ABC>APRS:>no end"};
  PollTncPort(st);
  EXPECT_EQ(st.core.PacketCount, 0);
  EXPECT_EQ(ts.fake.clock.Monotonic(), 0);  // the reader never waits
  ts.fake.clock.Advance(0.5);
  tnc.chunks = {" yet"};
  PollTncPort(st);
  ts.fake.clock.Advance(0.9);  // quiet for 0.9 s only
  PollTncPort(st);
  EXPECT_EQ(st.core.PacketCount, 0);
  ts.fake.clock.Advance(0.1);
  PollTncPort(st);
  EXPECT_EQ(st.core.PacketCount, 1);
  EXPECT_EQ(st.rx.RecentPackets[0], "K1ABC>APRS:>no end yet");
  EXPECT_EQ(st.core.TncRxBuffer.Held(), "");
}

TEST_F(PacketInputTest, TextWithoutAnyCarriageReturnIsCutAtTheCap) {
  tnc.chunks = {"K1ABC>APRS:>" + std::string(5000, 'x')};
  PollTncPort(st);
  EXPECT_EQ(st.core.PacketCount, 1);
  EXPECT_EQ(st.rx.DecodeMark, "Long");
  EXPECT_EQ(st.core.TncRxBuffer.Held(), "");
}

TEST_F(PacketInputTest, NothingWaitingNothingRead) {
  PollTncPort(st);
  EXPECT_EQ(st.core.PacketCount, 0);
  EXPECT_EQ(tnc.reads, 0);
}

TEST_F(ReceiveTest, LoopReadsTncOnlyWhenMoreThanFiveBytesWait) {
  FakeSerial& port = ts.fake.com[1];
  port.Open({});
  st.settings.TncPresent = -1;
  st.settings.TncPortName = "COM1:";
  port.Feed("K1AB\r");
  MainLoopPass(st);
  EXPECT_EQ(port.BytesWaiting(), 5);
  EXPECT_EQ(st.core.PacketCount, 0);
  port.Feed("K1ABC>APRS:>now it is a line\r");
  MainLoopPass(st);
  EXPECT_EQ(st.core.PacketCount, 1);
}

TEST_F(ReceiveTest, RecentPacketsKeepLastThirteenAndViewListsOldestFirst) {
  for (int i = 1; i <= 14; ++i) Receive("K1ABC>APRS:>line " + std::to_string(i));
  Receive("ab");  // too short to be filed
  std::vector<std::string> held(st.rx.RecentPackets.begin(), st.rx.RecentPackets.end());
  std::sort(held.begin(), held.end());
  EXPECT_EQ(std::count(held.begin(), held.end(), "K1ABC>APRS:>line 1"), 0);
  EXPECT_EQ(std::count(held.begin(), held.end(), "K1ABC>APRS:>line 2"), 1);
  EXPECT_EQ(std::count(held.begin(), held.end(), "K1ABC>APRS:>line 14"), 1);

  test::ScriptedAnswers script;
  script.answers = {"P"};
  script.Install(st);
  ShowRecentPackets(st, st.rx.RecentIndex);
  EXPECT_EQ(script.asked, std::vector<std::string>{"View PATHS or DATA"});
  const Screen& screen = *st.platform.screen;
  const int last = st.core.TextRows - 1;
  EXPECT_EQ(st.core.DisplayMode, "VIEW");
  EXPECT_EQ(RTrim(screen.TextRow(last - 13)), " *** LAST 12 packets in VIEW BUFFER:");
  EXPECT_EQ(RTrim(screen.TextRow(last - 12)), " K1ABC>APRS:>line 2");
  EXPECT_EQ(RTrim(screen.TextRow(last)), " K1ABC>APRS:>line 14");

  // New lines scroll in below the list.
  Receive("K2XYZ>APRS,WIDE2-1:>fresh");
  EXPECT_EQ(RTrim(screen.TextRow(last)), " K2XYZ>APRS,WIDE2-1:>fresh");
  EXPECT_EQ(RTrim(screen.TextRow(last - 1)), " K1ABC>APRS:>line 14");
  st.rx.ViewShowsData = -1;
  Receive("K2XYZ>APRS,WIDE2-1:>data only");
  EXPECT_EQ(RTrim(screen.TextRow(last)), " K2XYZ>APR:>data only");
}

}  // namespace
}  // namespace tavro::test
