// Who may do what through the web view: the token, the same-origin check,
// the host names of a loopback view, bounded bodies, only the built-in
// files, the wrong-token hold-off, and the names a track link may carry.
#include "web/view_routes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "web/http_address.h"
#include "web/track_link.h"
#include "web/view_exchange.h"

namespace tavro::test {
namespace {

// Long enough for the token rule of a view open to the network, which refuses "short" in the
// address test below.
const char kToken[] = "0123456789abcdef-token";

// The default port is the one in the Host and Origin headers used throughout, so the two have to
// change together.
HttpAddress Address(const std::string& host, int port = 8080) {
  HttpAddress a;
  a.host = host;
  a.port = port;
  return a;
}

struct Case {
  const char* name;
  bool loopback;     // the view listens on 127.0.0.1, else on 0.0.0.0
  bool with_token;   // the station was started with a token
  std::string method;
  std::string path;
  std::string auth;  // "" none, "right", or a header value
  std::string origin;
  std::string host;  // "" the view's own
  std::string fetch_site;
  int status;
};

// Found by GoogleTest through the argument's type, so a failure prints the case's name and not the
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Access : public ::testing::TestWithParam<Case> {};

// Each case builds its own exchange and routes, so wrong tokens in one case do not count towards
// the hold-off in another. Nothing takes requests from the exchange here, and the short waits let
// the track case reach its 503 quickly.
TEST_P(Access, RequestGetsItsAnswer) {
  const Case& c = GetParam();
  ViewExchange exchange;
  const HttpAddress address = Address(c.loopback ? "127.0.0.1" : "0.0.0.0");
  ViewRoutes routes(exchange, RulesFor(address, c.with_token ? kToken : ""));
  routes.SetWaits(1, 0.01, 0.01);
  HttpRequest r;
  r.method = c.method;
  r.path = c.path;
  r.client = "192.0.2.7";
  r.headers["host"] = c.host.empty() ? "127.0.0.1:8080" : c.host;
  // "right" becomes the Bearer header with the real token, even when the station was started
  // without one. Any other text is sent as it stands, which lets a case put the right token under
  // the wrong scheme.
  if (!c.auth.empty()) r.headers["authorization"] = c.auth == "right" ? std::string("Bearer ") + kToken : c.auth;
  if (!c.origin.empty()) r.headers["origin"] = c.origin;
  if (!c.fetch_site.empty()) r.headers["sec-fetch-site"] = c.fetch_site;
  if (c.method == "POST") {
    r.headers["content-type"] = "application/json";
    // The type and body are valid for the path, so a refusal comes from the access rules and not
    // from a 400 or 415.
    r.body = c.path == "/api/keys" ? R"({"keys": "L{ESC}"})" : R"({"to": "Q3BBB", "text": "hi"})";
  }
  EXPECT_EQ(routes.Handle(r).status, c.status);
}

// The same host and port as the default Host header, which makes the request same-origin.
const char kOwn[] = "http://127.0.0.1:8080";

INSTANTIATE_TEST_SUITE_P(
    WebView, Access,
    ::testing::Values(
        Case{"PageOnLoopback", true, false, "GET", "/", "", "", "", "", 200},
        Case{"ScriptByName", true, false, "GET", "/view.js", "", "", "", "", 200},
        Case{"NoOtherFile", true, false, "GET", "/../CFIG860.APZ", "", "", "", "", 404},
        Case{"NoFileOffDisk", true, false, "GET", "/etc/passwd", "", "", "", "", 404},
        Case{"StatusReadableOnLoopback", true, false, "GET", "/api/status", "", "", "", "", 200},
        Case{"LocalhostIsItsOwnName", true, false, "GET", "/api/status", "", "", "localhost:8080", "", 200},
        Case{"RebindingNameRefused", true, false, "GET", "/api/status", "", "", "evil.example:8080", "", 403},
        Case{"NoCommandsWithoutAStationToken", true, false, "POST", "/api/keys", "right", kOwn, "", "", 403},
        Case{"KeysNeedTheToken", true, true, "POST", "/api/keys", "", kOwn, "", "", 401},
        Case{"WrongTokenRefused", true, true, "POST", "/api/keys", "Bearer 0123456789abcdef-tokeN", kOwn, "", "", 401},
        Case{"TokenAsAnotherSchemeRefused", true, true, "POST", "/api/keys", "Basic 0123456789abcdef-token", kOwn,
             "", "", 401},
        Case{"KeysWithTheToken", true, true, "POST", "/api/keys", "right", kOwn, "", "same-origin", 202},
        Case{"ProgramWithoutOriginPasses", true, true, "POST", "/api/keys", "right", "", "", "", 202},
        Case{"OtherSitesPageRefused", true, true, "POST", "/api/keys", "right", "http://evil.example", "", "", 403},
        Case{"CrossSiteFetchRefused", true, true, "POST", "/api/keys", "right", "", "", "cross-site", 403},
        Case{"MessageNeedsTheToken", true, true, "POST", "/api/messages", "", kOwn, "", "", 401},
        Case{"OtherMethodsRefused", true, true, "DELETE", "/api/messages", "right", kOwn, "", "", 405},
        Case{"OpenViewNeedsTokenToRead", false, true, "GET", "/api/stations", "", "", "192.0.2.1:8080", "", 401},
        Case{"OpenViewReadsWithToken", false, true, "GET", "/api/status", "right", "", "192.0.2.1:8080", "", 200},
        Case{"OpenViewPictureNeedsToken", false, true, "GET", "/api/screen.png", "", "", "192.0.2.1:8080", "", 401},
        Case{"OpenViewStillServesThePage", false, true, "GET", "/", "", "", "192.0.2.1:8080", "", 200},
        Case{"OpenViewTrackNeedsToken", false, true, "GET", "/api/track/Q3SAIL-8.gpx", "", "", "192.0.2.1:8080", "",
             401},
        Case{"TrackWrongTokenRefused", false, true, "GET", "/api/track/Q3SAIL-8.gpx", "Bearer guess-guess-guess", "",
             "192.0.2.1:8080", "", 401},
        // No loop takes the request here: the station is busy.
        Case{"TrackWaitsForTheLoop", true, false, "GET", "/api/track/Q3SAIL-8.gpx", "", "", "", "", 503}),
    [](const auto& info) { return std::string(info.param.name); });

// A loopback view with a token, whose exchange the tests can reach from the loop's side to see
// what the routes queued.
class Routes : public ::testing::Test {
 protected:
  // The last wait is 2 here against 0.01 in the access cases, since tests on this fixture have a
  // thread that answers.
  Routes() { routes.SetWaits(1, 0.01, 2); }
  // Builds a post that passes the access checks unless another token is given. The client address
  // is the same each time, so wrong tokens add up against one client.
  HttpRequest Post(const std::string& path, const std::string& body, const std::string& token = kToken) {
    HttpRequest r;
    r.method = "POST";
    r.path = path;
    r.client = "192.0.2.7";
    r.headers = {{"host", "127.0.0.1:8080"}, {"content-type", "application/json"},
                 {"authorization", "Bearer " + token}};
    r.body = body;
    return r;
  }
  // Must stay above routes: members are built in the order they are declared, and routes is built
  // with the exchange.
  ViewExchange exchange;
  ViewRoutes routes{exchange, RulesFor(Address("127.0.0.1"), kToken)};
};

TEST_F(Routes, BadBodiesAreRefusedAndQueueNothing) {
  HttpRequest big = Post("/api/keys", "");
  // The flag stands for a body over the limit, so no large text has to be built.
  big.body_too_large = true;
  EXPECT_EQ(routes.Handle(big).status, 413);
  // The last script, {WAIT:2}, names no unknown key but holds no key to press either, and it is
  // refused like the others.
  for (const char* body : {"", "not json", "[1,2]", R"({"keys": 5})", R"({"keys": "{NOSUCHKEY}"})",
                           R"({"keys": "{WAIT:2}"})"})
    EXPECT_EQ(routes.Handle(Post("/api/keys", body)).status, 400) << body;
  // One fault per body: no recipient, a recipient of 12 characters, no text, a "|", a "{" and a
  // letter outside ASCII. In a message line "{" begins the number, as in "hello there{42", so it
  // cannot be part of the text.
  for (const char* body : {R"({"to": "", "text": "hi"})", R"({"to": "TOOLONGCALL1", "text": "hi"})",
                           R"({"to": "Q3BBB", "text": ""})", R"({"to": "Q3BBB", "text": "a|b"})",
                           R"({"to": "Q3BBB", "text": "no {number"})", R"({"to": "Q3BBB", "text": "caf\u00e9"})"})
    EXPECT_EQ(routes.Handle(Post("/api/messages", body)).status, 400) << body;
  // The body is valid for this path; the form content type alone brings the 415.
  HttpRequest form = Post("/api/keys", R"({"keys": "L"})");
  form.headers["content-type"] = "application/x-www-form-urlencoded";
  EXPECT_EQ(routes.Handle(form).status, 415);
  // Checked after the whole series, so one refused request that still queued something would show
  // here.
  EXPECT_FALSE(exchange.TakeKey());
  EXPECT_FALSE(exchange.TakeMessage());
}

TEST_F(Routes, KeysReachTheLoopInOrder) {
  EXPECT_EQ(routes.Handle(Post("/api/keys", R"({"keys": "S{ENTER}"})")).status, 202);
  EXPECT_EQ(exchange.TakeKey(), "S");
  EXPECT_EQ(exchange.TakeKey(), "\r");  // as the keyboard gives Enter
  // The script gave two keys, so a third take finds the queue empty.
  EXPECT_FALSE(exchange.TakeKey());
}

// A client guessing tokens is held off even when its next guess is right.
TEST_F(Routes, WrongTokensHoldTheClientOff) {
  // Each wrong guess counts as one when its answer is 401. The tenth still gets 401, so the
  // hold-off starts with the request after it.
  int refused = 0;
  for (int i = 0; i < 10; ++i) refused += routes.Handle(Post("/api/keys", R"({"keys": "L"})", "guess-guess-guess")).status == 401;
  EXPECT_EQ(refused, 10);
  // The token is right this time, so the 429 shows that the hold-off is decided before the token
  // can help.
  EXPECT_EQ(routes.Handle(Post("/api/keys", R"({"keys": "L"})")).status, 429);
  HttpRequest other = Post("/api/keys", R"({"keys": "L"})");
  other.client = "192.0.2.8";
  // Another address with the same token gets through: the count is kept per client.
  EXPECT_EQ(routes.Handle(other).status, 202);
}

// The loop (here a thread standing in for it) answers with the line the
// message got, or why it refused it.
TEST_F(Routes, MessageAnswersWithTheLoopsLine) {
  // Handle waits for the loop's answer, so the answering has to run on a thread of its own. The
  // thread ends after exactly two answers; both posts below must reach the exchange, or the join
  // would not return.
  std::thread loop([&] {
    for (int answered = 0; answered < 2;) {
      if (auto m = exchange.TakeMessage()) {
        exchange.Answer(m->to == "Q3BBB" ? CommandResult{m->id, 4, ""} : CommandResult{m->id, 0, "the station's input is locked"});
        ++answered;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const HttpReply sent = routes.Handle(Post("/api/messages", R"({"to": "Q3BBB", "text": "hello"})"));
  // The recipient with a slash passes the routes' own check, so the 409 is the loop's refusal and
  // not a 400 for a bad body.
  const HttpReply refused = routes.Handle(Post("/api/messages", R"({"to": "Q3CCC/XY", "text": "hello"})"));
  loop.join();
  EXPECT_EQ(sent.status, 201);
  EXPECT_NE(sent.body.find("\"line\":4"), std::string::npos) << sent.body;
  EXPECT_EQ(refused.status, 409);
  EXPECT_NE(refused.body.find("locked"), std::string::npos) << refused.body;
}

// The loop's side of a track request, standing in for the station: a track
// for the one station its table holds, none for any other name.
class TrackRoutes : public Routes {
 protected:
  // Stops the loop and waits for it. Tests call this themselves before they read asked, and
  // GoogleTest calls it again afterwards; the joinable check makes the second call do nothing.
  // Without the join, destroying a running thread would end the program.
  void TearDown() override {
    stop = true;
    if (loop.joinable()) loop.join();
  }
  // Takes track requests until stop is set, notes each name and answers under the request's id.
  // Only Q3SAIL-8 is reported as found.
  void StartLoop() {
    loop = std::thread([this] {
      while (!stop) {
        if (auto t = exchange.TakeTrack()) {
          asked.push_back(t->name);
          exchange.AnswerTrack({t->id, t->name == "Q3SAIL-8", t->name == "Q3SAIL-8" ? kGpx : ""});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  // Sends no token, as a loopback view can be read without one.
  HttpReply Get(const std::string& path) {
    HttpRequest r;
    r.method = "GET";
    r.path = path;
    r.client = "192.0.2.7";
    r.headers = {{"host", "127.0.0.1:8080"}};
    return routes.Handle(r);
  }
  // Compares the header name exactly, including case, and gives an empty string if it is not
  // there.
  static std::string Header(const HttpReply& r, const std::string& name) {
    for (const auto& [n, v] : r.headers)
      if (n == name) return v;
    return "";
  }
  static constexpr const char* kGpx = "<gpx>the track</gpx>";
  std::thread loop;
  // Set by the test thread while the loop thread reads it, hence atomic.
  std::atomic<bool> stop{false};
  std::vector<std::string> asked;  // written by the loop thread; read after it stopped
};

TEST_F(TrackRoutes, KnownStationGetsItsGpxAndOthersNone) {
  StartLoop();
  const HttpReply track = Get("/api/track/Q3SAIL-8.gpx");
  EXPECT_EQ(track.status, 200);
  EXPECT_EQ(track.type, "application/gpx+xml");
  EXPECT_EQ(track.body, kGpx);
  EXPECT_EQ(Header(track, "Content-Disposition"), "attachment; filename=\"Q3SAIL-8.gpx\"");
  // This 404 is the loop's answer, as the list of asked names shows below; a malformed name gets
  // the same status without being asked.
  EXPECT_EQ(Get("/api/track/Q3NONE.gpx").status, 404);
  TearDown();
  EXPECT_EQ(asked, (std::vector<std::string>{"Q3SAIL-8", "Q3NONE"}));
}

// Names no call or object holds are refused before the loop hears of them.
TEST_F(TrackRoutes, HostileNamesNeverReachTheLoop) {
  // The loop runs although nothing should reach it, so that a name let through would be noted in
  // asked.
  StartLoop();
  for (const char* path : {"/api/track/.gpx", "/api/track/Q3SAIL-8", "/api/track/Q3SAIL-8.kml", "/api/track/TOOLONGCALL.gpx",
                           "/api/track/../../etc/passwd.gpx", "/api/track/..%2Fetc.gpx", "/api/track/A/B.gpx",
                           "/api/track/A\\B.gpx", "/api/track/ Q3A.gpx", "/api/track/Q3A .gpx",
                           "/api/track/A\"B.gpx", "/api/track/A\nB.gpx", "/api/track/A\x7f.gpx", "/api/track/\xc3\xa9.gpx",
                           "/api/track/"})
    EXPECT_EQ(Get(path).status, 404) << path;
  TearDown();
  EXPECT_TRUE(asked.empty());
}

// The link keeps letters, digits, "-", "." and "~" and writes the other characters here as % and
// two hex digits, so the blank, "#" and "&" become %20, %23 and %26. The file name is stricter and
// puts "_" for the dot and the tilde as well.
TEST(TrackLinks, NamesGoThroughTheLinkAndBack) {
  struct Named {
    const char* name;
    const char* link;
    const char* file;
  };
  for (const Named& n : {Named{"Q3SAIL-8", "/api/track/Q3SAIL-8.gpx", "Q3SAIL-8.gpx"},
                         Named{"WX 1#a&b", "/api/track/WX%201%23a%26b.gpx", "WX_1_a_b.gpx"},
                         Named{"Lake.Ob~", "/api/track/Lake.Ob~.gpx", "Lake_Ob_.gpx"}}) {
    EXPECT_EQ(TrackLink(n.name), n.link);
    EXPECT_EQ(TrackFileName(n.name), n.file);
    // The server hands the routes the path decoded.
    std::string path = n.link, name;
    // Replaces each % and its two hex digits by one byte: %23 becomes "#". The search starts from
    // the front each time, so a name holding a percent sign would not work in this table: its %25
    // would turn into "%" and be found again.
    for (size_t at; (at = path.find('%')) != std::string::npos;)
      path.replace(at, 3, 1, static_cast<char>(std::stoi(path.substr(at + 1, 2), nullptr, 16)));
    ASSERT_TRUE(TrackNameOfPath(path, name)) << path;
    EXPECT_EQ(name, n.name);
  }
  // An empty link means that the name cannot be served: a slash would split the path, and an empty
  // name leaves nothing to ask for.
  EXPECT_EQ(TrackLink("A/B"), "");
  EXPECT_EQ(TrackLink(""), "");
}

TEST(HttpAddressRules, OnlyTheLoopbackGoesWithoutAToken) {
  EXPECT_EQ(HttpViewProblem(Address("127.0.0.1"), ""), "");
  EXPECT_NE(HttpViewProblem(Address("0.0.0.0"), ""), "");
  EXPECT_NE(HttpViewProblem(Address("192.168.1.5"), ""), "");
  // Off the loopback a token is not enough by itself, it must also be long enough.
  EXPECT_NE(HttpViewProblem(Address("0.0.0.0"), "short"), "");
  EXPECT_EQ(HttpViewProblem(Address("0.0.0.0"), kToken), "");
  HttpAddress a;
  std::string why;
  // In order: nothing, a word, a port above 65535, a negative port, a host name in place of a
  // numeric address, a missing port, a missing host and an unclosed bracket.
  for (const char* bad : {"", "http", "99999", "-1", "host.example:80", "1.2.3.4:", ":80", "[::1:80"})
    EXPECT_FALSE(ParseHttpAddress(bad, a, &why)) << bad;
  ASSERT_TRUE(ParseHttpAddress("[::1]:8080", a, &why)) << why;
  EXPECT_TRUE(a.ipv6 && IsLoopback(a) && a.port == 8080);
  // A bare port means the IPv4 loopback. The same variable still holds [::1] from the parse
  // before, so the parse must replace the host as well as the port.
  ASSERT_TRUE(ParseHttpAddress("8080", a, &why)) << why;
  EXPECT_EQ(HttpUrl(a), "http://127.0.0.1:8080/");
}

}  // namespace
}  // namespace tavro::test
