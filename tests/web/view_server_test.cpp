// The server on its threads against a loop on another: browsers asking at
// once while the loop draws and publishes. Built with the thread sanitizer
// (TAVRO_TSAN) this is the web view's race check.
#include "web/view_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/screen.h"
#include "web/view_exchange.h"

namespace tavro::test {
namespace {

// Runs a real ViewServer on loopback and talks to it over plain sockets, so requests cross the
// server's threads while a separate loop thread draws, publishes and takes keys. The two sides
// meet only in the fixture's exchange: the loop answers its requests for screen and data, and keys
// posted by browsers come back out of it. SetUp starts the server before the loop, and TearDown
// joins the loop before closing the exchange.
const char kToken[] = "server-test-token-0123";

// One request on its own connection; the whole answer ("" when none).
std::string Fetch(int port, const std::string& request) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char buf[4096];
    // Reads until end of stream or an error, so callers send "Connection: close"; on a kept-open
    // connection this would go on waiting after the answer.
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) reply.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return reply;
}

std::string Get(int port, const std::string& path) {
  return Fetch(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                         "\r\nConnection: close\r\n\r\n");
}

// Carries the same token that SetUp gives the server; Get sends none.
std::string PostKeys(int port, const std::string& body) {
  return Fetch(port, "POST /api/keys HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                         "\r\nConnection: close\r\nContent-Type: application/json\r\nAuthorization: Bearer " +
                         kToken + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

// The code follows the nine characters of "HTTP/1.1 ", so "HTTP/1.1 202 Accepted" gives 202. An
// empty or cut-off reply gives 0, which matches no real status.
int Status(const std::string& reply) { return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0; }

class Server : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpAddress address;
    std::string why;
    server = ViewServer::Start(address, kToken, exchange, &why);
    ASSERT_TRUE(server) << why;
    // The port is read back from the running server, since the address passed in names none.
    port = server->Address().port;
    loop = std::thread([this] { RunLoop(); });
  }
  void TearDown() override {
    stop = true;
    // When the assertion in SetUp fails, the thread was never started, yet TearDown still runs;
    // joining it then would throw.
    if (loop.joinable()) loop.join();
    exchange.Close();
    server.reset();
  }
  // What the main loop does for the view: draws, publishes when asked,
  // takes keys.
  void RunLoop() {
    Screen screen;
    int colour = 0;
    while (!stop) {
      // The colour steps every 50 passes: 0 to 49 draw colour 0, 50 draws 1, and 800 wraps to 0
      // again.
      screen.FillBox(0, 0, 20, 20, (colour++ / 50) % 16);
      if (exchange.ScreenWanted()) exchange.PublishScreen(screen);
      if (exchange.DataWanted()) {
        ViewData data;
        data.status = {{"call", "Q3AAA"}, {"packets", colour}};
        data.stations = R"({"stations": []})";
        data.messages = R"({"received": [], "outgoing": []})";
        exchange.PublishData(std::move(data));
      }
      while (exchange.TakeKey()) ++keys_taken;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ViewExchange exchange;
  std::unique_ptr<ViewServer> server;
  int port = 0;
  // Atomic because the test thread and the loop thread both touch them without a lock.
  std::atomic<bool> stop{false};
  std::atomic<int> keys_taken{0};
  std::thread loop;
};

TEST_F(Server, BrowsersAtOnceWhileTheLoopPublishes) {
  std::atomic<int> good{0}, bad{0};
  std::vector<std::thread> browsers;
  for (int b = 0; b < 4; ++b) {
    // b is copied because the for loop goes on changing it; the counters are shared by reference
    // and outlive the threads, which are joined below.
    browsers.emplace_back([&, b] {
      for (int i = 0; i < 5; ++i) {
        const std::string status = Get(port, "/api/status");
        const std::string picture = Get(port, "/api/screen.png");
        const std::string keys = PostKeys(port, R"({"keys": "L"})");
        const bool ok = Status(status) == 200 && status.find("\"call\":\"Q3AAA\"") != std::string::npos &&
                        Status(picture) == 200 && picture.find("\x89PNG") != std::string::npos &&
                        Status(keys) == 202;
        (ok ? good : bad)++;
        // Only the first browser's first round prints its replies; other failures show up just in
        // the count.
        if (!ok && b == 0 && i == 0) ADD_FAILURE() << status << "\n" << keys;
      }
    });
  }
  for (std::thread& t : browsers) t.join();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(good, 20);
  // A 202 can arrive before the loop has taken the key, so this waits up to about a second for all
  // 4 x 5 = 20.
  for (int i = 0; i < 100 && keys_taken < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(keys_taken, 20);
}

TEST_F(Server, OversizedRequestsAreRefused) {
  const std::string body(ViewRoutes::kMaxBody + 1, 'x');
  EXPECT_EQ(Status(PostKeys(port, body)), 413);
  // The filler alone is as large as the request memory, so the request line and other headers push
  // the total past it.
  const std::string huge_header(ViewServer::kRequestMemory, 'a');
  const std::string reply = Fetch(port, "GET /api/status HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                            "\r\nX-Filler: " + huge_header + "\r\nConnection: close\r\n\r\n");
  // Refused with 431 or the connection closed; never served.
  EXPECT_NE(Status(reply), 200);
  // The server still answers afterwards.
  EXPECT_EQ(Status(Get(port, "/api/status")), 200);
}

}  // namespace
}  // namespace tavro::test
