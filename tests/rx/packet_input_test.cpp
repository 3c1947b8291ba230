// The receive step with a TNC on COM1: line framing across reads and
// pauses, the RecentPackets ring and the VIEW page.
#include <deque>
#include <utility>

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
  // Only the front chunk counts as waiting, so the reader learns of the next one only after
  // reading this one.
  int BytesWaiting() override { return chunks.empty() ? 0 : static_cast<int>(chunks.front().size()); }
  // The count asked for is ignored: a read gives the whole chunk or, with none left, an empty
  // string that is not counted in reads.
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
    // Entry 1 is the port that COM1: stands for, so PollTncPort reads from this channel.
    ts.fake.platform.com[1] = &tnc;
  }
  ChunkedTnc tnc;
};

TEST_F(PacketInputTest, LineSplitAcrossReadsIsJoinedAndRestKept) {
  // The first CR comes in chunk two, which completes the K1ABC line and brings the K2A that begins
  // the next. Chunk three is also read during the second poll, yet its line waits for the third,
  // as a poll here decodes one line.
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
  // One read brings all three lines. The second and third polls find no bytes waiting in the port
  // and must work from the held text.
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
  // New bytes restart the quiet second. Text that came at 0 and 0.5 s is still held at 1.4 s, 0.9
  // s after the last bytes, and is taken at 1.5 s.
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
  // 5012 characters come in one read and the clock stands still, so length alone ends the wait.
  // They become one packet, with nothing kept that could join a later line.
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
  // A finished line, but with its CR it is just five bytes, which is not more than five, so the
  // pass leaves it in the port.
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
  // The data form leaves out the path and shortens the destination, so >APRS,WIDE2-1: is shown as
  // >APR:.
  st.rx.ViewShowsData = -1;
  Receive("K2XYZ>APRS,WIDE2-1:>data only");
  EXPECT_EQ(RTrim(screen.TextRow(last)), " K2XYZ>APR:>data only");
}

// Leading controls are dropped in place until code 2 or a character that is no control. Code 2
// stays with all that follows it, so 01 02 01 loses only the first 01. A space is no control, so a
// control behind it stays.
TEST(DropLeadingControlsTest, DropsControlsUpToCodeTwo) {
  const std::pair<std::string, std::string> cases[] = {
      {"K1ABC>APRS:>hi", "K1ABC>APRS:>hi"},
      {"\x01\x03\rK1ABC>APRS:>hi", "K1ABC>APRS:>hi"},
      {"\x02K1ABC", "\x02K1ABC"},
      {"\x01\x02\x01K1ABC", "\x02\x01K1ABC"},
      {"\x01\x1f", ""},
      {"", ""},
      {" \x01K1", " \x01K1"},
  };
  for (const auto& [in, out] : cases) {
    std::string line = in;
    DropLeadingControls(line);
    EXPECT_EQ(line, out) << in;
  }
}

// A buffer lent line after line (long, then shorter, then rewritten by the
// decoders) leaves the rows a copy of each line would: nothing of an
// earlier line's text is carried into the next.
TEST_F(ReceiveTest, LentBufferReceivesAsACopyWould) {
  const std::string lines[] = {
      "K1ABC>APRS,WIDE2-1:!4903.50N/07201.75W-a long comment that fills the buffer well past the next",
      "K1ABC>APRS:>short",
      "W2XYZ-9>T2SP0W,WIDE1-1:`c51l#W>/\"4R}",
      "W3QRS>APRS:@211010z3901.00N/07702.00W_090/005g010t050",
      "ab",
      "N4TUV>APRS::W2XYZ-9  :hello{12",
      "K1ABC>APRS:=4903.60N/07201.85W-x",
  };
  TestStation other_ts;
  Station& other = other_ts.st;
  // Both stations must start alike in stamps, clock, screen and own row, or they could differ for
  // reasons other than the buffer.
  other.core.UtcStamp = st.core.UtcStamp;
  other.core.LocalStamp = st.core.LocalStamp;
  other.core.Now = st.core.Now;
  other.core.TwoPages = 0;
  other.platform.screen->SetMode(9);
  other.platform.screen->SetTextRows(43);
  other.core.TextRows = 43;
  other.table.StationLine[0] = st.table.StationLine[0];

  std::string lent;
  for (const std::string& line : lines) {
    ReceiveTncLine(st, line);
    // The decoders may have rewritten the lent string, so the full text is assigned anew for each
    // line, while its storage may be reused.
    lent = line;
    ReceiveHeldLine(other, lent);
    EXPECT_EQ(other.rx.DecodeMark, st.rx.DecodeMark) << line;
    EXPECT_EQ(other.rx.Line, st.rx.Line) << line;
    ASSERT_EQ(other.core.CurrentSlot, st.core.CurrentSlot) << line;
  }
  EXPECT_EQ(other.table.StationCount, st.table.StationCount);
  // The loop includes both slot 0, the own row, and StationCount, the last row in use.
  for (int slot = 0; slot <= st.table.StationCount; ++slot) {
    const size_t at = static_cast<size_t>(slot);
    EXPECT_EQ(std::as_const(other.table.StationLine)[at], std::as_const(st.table.StationLine)[at]) << slot;
    EXPECT_EQ(other.table.StationPath[at], st.table.StationPath[at]) << slot;
  }
  EXPECT_EQ(other.rx.RecentPackets, st.rx.RecentPackets);
}

}  // namespace
}  // namespace tavro::test
