// Decoding speed while the web view is watched: the receive chain with the
// view's steps of a loop pass after each line, against a browser loading
// the whole page (the page, its style and script, status, stations,
// messages and the screen picture) 0 or 10 times a second over real HTTP.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench_samples.h"
#include "core/station.h"
#include "core/text.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"
#include "web/publish.h"
#include "core/station_table.h"
#include "web/view_exchange.h"
#include "web/view_json.h"
#include "web/view_server.h"
#include "web/web_state.h"

namespace {

void Fetch(int port, const std::string& path) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n";
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char buf[8192];
    while (read(fd, buf, sizeof buf) > 0) {
    }
  }
  close(fd);
}

// A browser loading the page loads_per_s times a second until stopped.
class Browser {
 public:
  Browser(int port, int loads_per_s) : port_(port), loads_per_s_(loads_per_s) {
    if (loads_per_s_ > 0) thread_ = std::thread([this] { Run(); });
  }
  ~Browser() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int Loads() const { return loads_; }

 private:
  void Run() {
    const auto period = std::chrono::microseconds(1000000 / loads_per_s_);
    auto next = std::chrono::steady_clock::now();
    while (!stop_) {
      for (const char* path : {"/", "/view.css", "/view.js", "/api/status", "/api/stations", "/api/messages",
                               "/api/screen.png"})
        Fetch(port_, path);
      ++loads_;
      next += period;
      std::this_thread::sleep_until(next);
    }
  }
  int port_;
  int loads_per_s_;
  std::atomic<bool> stop_{false};
  std::atomic<int> loads_{0};
  std::thread thread_;
};

void BM_DecodeWhileTheViewIsLoaded(benchmark::State& state) {
  const std::vector<std::string> samples = tavro::test::SamplePacketLines();
  if (samples.empty()) return state.SkipWithError("the sample packets are empty");
  tavro::test::TestStation ts;
  tavro::Station& st = ts.st;
  ts.fake.platform.speaker = nullptr;
  ts.fake.com[1].connect_notices = false;
  st.core.UtcStamp = "211015z";
  st.core.Now = 36900;
  st.table.StationLine[0] = tavro::Fit("N0CALL    @211015z3900.00N/07700.00W/PHG5230", 80);

  tavro::ViewExchange exchange;
  std::string why;
  auto server = tavro::ViewServer::Start(tavro::HttpAddress{}, "", exchange, &why);
  if (!server) return state.SkipWithError(why.c_str());
  st.web.exchange = &exchange;
  Browser browser(server->Address().port, static_cast<int>(state.range(0)));
  size_t k = 0;
  for (auto _ : state) {
    st.core.Now = st.core.Now >= 86399 ? 0 : st.core.Now + 1;
    tavro::ReceiveTncLine(st, samples[k]);
    if (++k == samples.size()) k = 0;
    // The view's steps of the loop pass.
    tavro::TakeWebCommands(st);
    tavro::PublishWebView(st);
  }
  st.web.exchange = nullptr;
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["page_loads"] = browser.Loads();
}
BENCHMARK(BM_DecodeWhileTheViewIsLoaded)->Arg(0)->Arg(10)->MinTime(3)->UseRealTime();

// What the loop spends, at most once a second while someone watches, on
// the tables it publishes: a full table of 306 and of 50000 rows.
void BM_BuildViewDataFullTable(benchmark::State& state) {
  const std::vector<std::string> samples = tavro::test::SamplePacketLines();
  if (samples.empty()) return state.SkipWithError("the sample packets are empty");
  tavro::test::TestStation ts;
  tavro::Station& st = ts.st;
  ts.fake.platform.screen = nullptr;
  ts.fake.platform.speaker = nullptr;
  ts.fake.com[1].connect_notices = false;
  st.core.UtcStamp = "211015z";
  st.table.StationCapacity = static_cast<int>(state.range(0));
  st.table.CreateStationRows();
  st.table.StationLine[0] = tavro::Fit("N0CALL    @211015z3900.00N/07700.00W/PHG5230", 80);
  for (size_t k = 0; st.table.StationCount < st.table.StationCapacity - 1 && k < samples.size(); ++k)
    tavro::ReceiveTncLine(st, samples[k]);
  for (int i = 0; st.table.StationCount < st.table.StationCapacity - 1; ++i)
    tavro::AddStation(st, tavro::CallKey("ZZ" + std::to_string(i)));
  for (auto _ : state) benchmark::DoNotOptimize(tavro::BuildViewData(st));
  state.counters["rows"] = st.table.StationCount;
}
BENCHMARK(BM_BuildViewDataFullTable)->Arg(306)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
