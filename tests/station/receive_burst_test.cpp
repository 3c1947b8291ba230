// Lines that a port delivers together, through the whole station:
// every one is decoded, in order, with nothing left waiting for a later byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "core/station_table.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "platform/links/ax25.h"
#include "platform/links/kiss.h"
#include "rx/rx_state.h"
#include "station/main_loop.h"
#include "support/demo_station.h"
#include "support/loopback.h"

namespace tavro::test {
namespace {

std::string BurstLine(int i) {
  char buf[100];
  std::snprintf(buf, sizeof buf, "Q3B%02d>APRS,WIDE1-1:!%07.2fN/07629.00W-burst %d", i, 3850 + i * 0.25, i);
  return buf;
}

// The lines' stations are all in the table and the newest raw lines are the
// last ones sent, in their order.
void ExpectAllTakenInOrder(Station& st, int count) {
  for (int i = 0; i < count; ++i) {
    FindStation(st, CallKey("Q3B" + std::string(i < 10 ? "0" : "") + std::to_string(i)));
    EXPECT_GT(st.core.CurrentSlot, 0) << "line " << i;
  }
  const RxState& rx = st.rx;
  for (int back = 1; back <= std::min(count, 12); ++back) {
    const int slot = (rx.RecentIndex - back + 13) % 13;
    EXPECT_EQ(rx.RecentPackets[static_cast<size_t>(slot)], BurstLine(count - back));
  }
}

class ReceiveBurst : public DemoStationTest {
 protected:
  // Runs the loop until done() or about two seconds of real time pass.
  template <class Done>
  void RunUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    MainLoop(st, [&] { return done() || std::chrono::steady_clock::now() > end; });
  }
};

TEST_F(ReceiveBurst, ReplayLinesSharingOneTimeAreAllDecoded) {
  std::string replay;
  for (int i = 0; i < 40; ++i) replay += "2\t" + BurstLine(i) + "\n";
  UseChannel(ReplayUri(replay));
  StartUp();
  RunFor(5);
  ExpectAllTakenInOrder(st, 40);
  EXPECT_GE(ts.fake.speaker.cues, 40);  // each new station's "N" is queued, none waited for
}

// A replay loses nothing by waiting, so more than the line reader holds
// is taken as room comes, not dropped.
TEST_F(ReceiveBurst, AReplayLargerThanTheLineReaderHoldsIsTakenWhole) {
  std::string replay;
  const int count = 20000;  // some 1.2 MB, all due at once
  for (int i = 0; i < count; ++i) replay += "2\t" + BurstLine(i) + "\n";
  ASSERT_GT(replay.size(), kTncHeldBytes);
  UseChannel(ReplayUri(replay));
  StartUp();
  SerialChannel* port = st.platform.com[1];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  MainLoop(st, [&] {
    return (port->BytesWaiting() == 0 && port->SecondsUntilData() < 0 && st.core.TncRxBuffer.empty()) ||
           std::chrono::steady_clock::now() > end;
  });
  EXPECT_EQ(TncLinesDropped(st), 0);
  EXPECT_LE(TncHeldBytes(st), kTncHeldBytes);
  const RxState& rx = st.rx;
  for (int back = 1; back <= 12; ++back)
    EXPECT_EQ(rx.RecentPackets[static_cast<size_t>((rx.RecentIndex - back + 13) % 13)], BurstLine(count - back));
}

TEST_F(ReceiveBurst, TwoHundredLinesASecondForAMinuteAreAllDecoded) {
  std::string replay;
  const int lines = 200 * 60;
  char stamp[32];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(stamp, sizeof stamp, "%.3f\t", 1 + i * 0.005);
    replay += stamp + BurstLine(i % 100) + " n" + std::to_string(i) + "\n";
  }
  UseChannel(ReplayUri(replay));
  StartUp();
  // The channel-load measurement clears PacketCount: lines are counted here.
  long decoded = 0;
  const double start = ts.fake.clock.Monotonic();
  double worst_lag = 0;
  // A pass takes at most one line: after each, the newest line filed is
  // the next of the burst, or none came.
  long newest = -1;
  bool in_order = true;
  ts.fake.host.on_idle = [&] {
    const std::string& line = st.rx.RecentPackets[static_cast<size_t>((st.rx.RecentIndex + 12) % 13)];
    const size_t n = line.rfind(" n");
    if (n == std::string::npos) return;
    const long index = std::stol(line.substr(n + 2));
    if (index == newest) return;
    in_order = in_order && index == newest + 1;
    newest = index;
    ++decoded;
    const double due = start + 1 + static_cast<double>(index) * 0.005;
    worst_lag = std::max(worst_lag, ts.fake.clock.Monotonic() - due);
  };
  RunFor(62);
  EXPECT_EQ(decoded, lines);
  EXPECT_TRUE(in_order);
  EXPECT_LT(worst_lag, 0.01);  // each line is taken as soon as it is due
  const int slot = (st.rx.RecentIndex + 12) % 13;
  EXPECT_EQ(st.rx.RecentPackets[static_cast<size_t>(slot)], BurstLine((lines - 1) % 100) + " n" + std::to_string(lines - 1));
}

TEST_F(ReceiveBurst, FiftyKissFramesInOneWriteAreAllDecoded) {
  LoopbackListener tnc;
  UseChannel("kiss-tcp://127.0.0.1:" + std::to_string(tnc.port()));
  StartUp();
  const int peer = tnc.Accept();
  ASSERT_GE(peer, 0);
  std::string write;
  for (int i = 0; i < 50; ++i) {
    const std::string line = BurstLine(i);
    UiFrame f;
    ParseAddress(Mid(line, 1, 5), &f.source);
    ParseAddress("APRS", &f.dest);
    Ax25Address digi;
    ParseAddress("WIDE1-1", &digi);
    f.digis.push_back(digi);
    f.info = Mid(line, Instr(line, ":") + 1);
    write += KissEncode(EncodeUiFrame(f));
  }
  SendTo(peer, write);
  RunUntil([&] { return st.rx.RecentPackets[static_cast<size_t>((st.rx.RecentIndex + 12) % 13)] == BurstLine(49); });
  ExpectAllTakenInOrder(st, 50);
  close(peer);
}

TEST_F(ReceiveBurst, FiftyAprsIsLinesInOneWriteAreAllDecoded) {
  LoopbackListener server;
  UseChannel("aprs-is://127.0.0.1:" + std::to_string(server.port()) + "?filter=r/39/-76/100");
  StartUp();
  int peer = -1;
  RunUntil([&] { return (peer = server.Accept(1)) >= 0; });
  ASSERT_GE(peer, 0);
  EXPECT_EQ(Left(ReceiveFrom(peer, 1000, 2000, "\r\n"), 12), "user Q3DEMO ");
  std::string write = "# logresp Q3DEMO unverified, server T2TEST\r\n";
  for (int i = 0; i < 50; ++i) write += BurstLine(i) + "\r\n";
  SendTo(peer, write);
  RunUntil([&] { return st.rx.RecentPackets[static_cast<size_t>((st.rx.RecentIndex + 12) % 13)] == BurstLine(49); });
  ExpectAllTakenInOrder(st, 50);
  close(peer);
}

TEST_F(ReceiveBurst, StartUpOnAReplayTakesNoTimeAndKeepsWhatWasHeard) {
  std::string replay;
  for (int i = 0; i < 20; ++i) replay += "0\t" + BurstLine(i) + "\n";
  UseChannel(ReplayUri(replay));
  StartUp();
  EXPECT_EQ(ts.fake.clock.Monotonic(), 0);  // no pauses for a link that answers at once
  RunFor(1);
  ExpectAllTakenInOrder(st, 20);
}

TEST_F(ReceiveBurst, StartUpOnAHardwareTncKeepsPacketsAndDropsTheReplies) {
  test::FakeSerial& tnc = ts.fake.com[1];
  tnc.Feed("cmd:\r\nMYCALL was NOCALL\r\n" + BurstLine(0) + "\r\ncmd:UN APZtst VIA WIDE\r\n" + BurstLine(1) +
           "\r\n" + Left(BurstLine(2), 20));
  StartUp();
  EXPECT_GT(ts.fake.clock.Monotonic(), 1);  // a real TNC still gets its pauses
  EXPECT_EQ(st.core.TncRxBuffer.Held(), BurstLine(0) + "\r" + BurstLine(1) + "\r" + Left(BurstLine(2), 20));
  tnc.Feed(Mid(BurstLine(2), 21) + "\r");
  RunFor(1);
  ExpectAllTakenInOrder(st, 3);
}

}  // namespace
}  // namespace tavro::test
