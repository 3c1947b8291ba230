// The whole station taking more than it can decode: a million lines due at
// once through the live main loop, and an APRS-IS server that sends as fast
// as it can. What counts is how fast the station gets through the burst and
// how much it holds meanwhile; lines it cannot keep are dropped whole and
// counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "core/station.h"
#include "core/tnc_input.h"
#include "platform/posix/real_clock.h"
#include "platform/serial.h"
#include "station/main_loop.h"
#include "support/demo_station.h"
#include "support/loopback.h"

namespace tavro {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string BurstLine(long i) {
  char line[160];
  const long station = i % 20000;
  std::snprintf(line, sizeof line, "Q3%04ld>APRS,WIDE1-1:!%07.2fN/%08.2fW>burst %ld", station,
                3850 + static_cast<double>(station % 100) * 0.1 + static_cast<double>(i % 7) * 0.01,
                7620 + static_cast<double>(station / 100) * 0.01, i);
  return line;
}

// Lines decoded, from PacketCount after each pass (the channel-load
// measurement sets it back to 0 now and then).
struct DecodedCounter {
  long last = 0;
  long total = 0;
  void After(long count) {
    total += count >= last ? count - last : count;
    last = count;
  }
};

long ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A replay whose every line is due at the start.
void BM_MillionLinesDueAtOnce(benchmark::State& state) {
  const long lines = state.range(0);
  std::string replay;
  replay.reserve(static_cast<size_t>(lines) * 60);
  for (long i = 0; i < lines; ++i) replay += "0\t" + BurstLine(i) + "\n";
  double seconds = 0;
  long decoded = 0, dropped = 0;
  size_t held_max = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::DemoStation ws;
    ws.UseChannel(ws.ReplayUri(replay));
    ws.StartUp();
    SerialChannel* port = ws.st.platform.com[1];
    DecodedCounter counter{ws.st.core.PacketCount, 0};
    ws.ts.fake.host.on_idle = [&] {
      held_max = std::max(held_max, TncHeldBytes(ws.st));
      counter.After(ws.st.core.PacketCount);
    };
    state.ResumeTiming();
    const auto start = SteadyClock::now();
    MainLoop(ws.st, [&] {
      return port->BytesWaiting() == 0 && port->SecondsUntilData() < 0 && ws.st.core.TncRxBuffer.empty();
    });
    seconds += std::chrono::duration<double>(SteadyClock::now() - start).count();
    counter.After(ws.st.core.PacketCount);
    decoded += counter.total;
    dropped += TncLinesDropped(ws.st);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["lines_per_second"] = static_cast<double>(lines) * runs / seconds;
  state.counters["decoded"] = static_cast<double>(decoded) / runs;
  state.counters["dropped"] = static_cast<double>(dropped) / runs;
  state.counters["held_max_bytes"] = static_cast<double>(held_max);
}
BENCHMARK(BM_MillionLinesDueAtOnce)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Writes lines to the first login as fast as the socket takes them until
// told to stop.
class FloodServer {
 public:
  FloodServer() : thread_([this] { Run(); }) {}
  ~FloodServer() {
    stop_ = true;
    thread_.join();
  }
  int port() const { return listener_.port(); }
  long sent() const { return sent_; }
  void Stop() { stop_ = true; }

 private:
  void Run() {
    int fd = -1;
    while (!stop_ && (fd = listener_.Accept(50)) < 0) {
    }
    if (fd < 0) return;
    test::ReceiveFrom(fd, 1000, 2000, "\r\n");
    test::SendTo(fd, "# logresp Q3DEMO unverified, server T2TEST\r\n");
    std::string block;
    long made = 0;
    while (!stop_) {
      while (block.size() < 16384) block += BurstLine(made++) + "\r\n";
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 20) != 1) continue;
      const ssize_t n = send(fd, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) block.erase(0, static_cast<size_t>(n));
      sent_ = made - static_cast<long>(std::count(block.begin(), block.end(), '\n'));
    }
    close(fd);
  }

  test::LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<long> sent_{0};
  std::thread thread_;
};

// Ten seconds of flood, then the time until the station has caught up.
void BM_AprsIsFloodTenSeconds(benchmark::State& state) {
  RealClock real_clock;
  long held_max = 0, rss_growth = 0, dropped = 0, decoded = 0, sent = 0;
  double drain_s = 0;
  for (auto _ : state) {
    test::DemoStation ws;
    FloodServer server;
    // The link keeps real time, as the server does: its silence limit must
    // not run out on the fake clock the station's idle waits advance.
    ws.UseChannel(MakeSerialChannel("aprs-is://127.0.0.1:" + std::to_string(server.port()) + "?filter=r/39/-76/100",
                                    real_clock));
    ws.StartUp();
    const long rss_before = ResidentKib();
    long rss_max = rss_before;
    DecodedCounter counter{ws.st.core.PacketCount, 0};
    ws.ts.fake.host.on_idle = [&] {
      held_max = std::max(held_max, static_cast<long>(TncHeldBytes(ws.st)));
      counter.After(ws.st.core.PacketCount);
      if (counter.total % 4096 == 0) rss_max = std::max(rss_max, ResidentKib());
    };
    const auto flood_end = SteadyClock::now() + std::chrono::seconds(10);
    MainLoop(ws.st, [&] { return SteadyClock::now() > flood_end; });
    server.Stop();
    sent += server.sent();
    const auto drain_start = SteadyClock::now();
    SerialChannel* port = ws.st.platform.com[1];
    MainLoop(ws.st, [&] {
      return (port->BytesWaiting() == 0 && ws.st.core.TncRxBuffer.empty()) ||
             SteadyClock::now() - drain_start > std::chrono::seconds(600);
    });
    drain_s += std::chrono::duration<double>(SteadyClock::now() - drain_start).count();
    rss_growth = std::max(rss_growth, std::max(rss_max, ResidentKib()) - rss_before);
    counter.After(ws.st.core.PacketCount);
    decoded += counter.total;
    dropped += TncLinesDropped(ws.st);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["sent"] = static_cast<double>(sent) / runs;
  state.counters["decoded"] = static_cast<double>(decoded) / runs;
  state.counters["dropped"] = static_cast<double>(dropped) / runs;
  state.counters["held_max_bytes"] = static_cast<double>(held_max);
  state.counters["rss_growth_kib"] = static_cast<double>(rss_growth);
  state.counters["catch_up_ms"] = 1000 * drain_s / runs;
}
BENCHMARK(BM_AprsIsFloodTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tavro
