/*
 * Turns one parsed HTTP request into one reply. Handle passes it to Dispatch, which applies the
 * request limit, the Host check and the body limit, then parts reads (GET, HEAD) from commands
 * (POST). Reads of status, tables and screen ask the exchange for a fresh snapshot, wait a bounded
 * time and answer from the shared pointer they get. Commands and tracks are queued on the exchange
 * instead. The encoded bodies in cache_ are shared by the server's threads and touched only under
 * cache_mutex_.
 */
#include "web/view_routes.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/png_writer.h"
#include "platform/scripted_keyboard.h"
#include "web/gzip_text.h"
#include "web/track_link.h"
#include "web/view_exchange.h"
#include "web/view_json.h"
#include "web/web_assets.h"

namespace tavro {

namespace {

using nlohmann::json;

// A body of 1023 bytes goes out plain; one of 1024 is compressed if the client takes gzip.
constexpr size_t kGzipFrom = 1024;
// With default-src 'none' a kind of resource not listed here, such as a font, is blocked until it
// gets its own entry. blob: admits pictures a script builds from bytes it has fetched.
constexpr const char* kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; connect-src 'self'; "
    "frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

// The steady clock does not jump when the system time is set, so the limiters' intervals stay
// right. Only differences between two readings mean anything.
double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Goes through JsonText because a plain dump() throws on bytes that are not UTF-8.
HttpReply JsonReply(int status, const json& body) { return {status, "application/json; charset=utf-8", JsonText(body), {}}; }

// The double braces make an object, {"error": "..."}; single ones would make a two-element array.
HttpReply Error(int status, const std::string& why) { return JsonReply(status, {{"error", why}}); }

HttpReply TooMany(const std::string& why) {
  HttpReply r = Error(429, why);
  r.headers.emplace_back("Retry-After", "1");
  return r;
}

// Browsers are told not to guess types (nosniff in Handle), so a new kind of script or style file
// needs its own line here or it will not load.
std::string_view TypeOf(std::string_view name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".css")) return "text/css; charset=utf-8";
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  return "application/octet-stream";
}

// Only the built-in files, by their exact names: no path reaches a disk.
bool ServeFile(const std::string& path, HttpReply& reply) {
  if (path.empty() || path[0] != '/') return false;
  // "/" gives "index.html" and "/app.js" gives "app.js". The view points into path, which outlives
  // the loop.
  const std::string_view name = path == "/" ? "index.html" : std::string_view(path).substr(1);
  for (const EmbeddedFile& file : EmbeddedFiles()) {
    if (file.name != name) continue;
    reply = {200, std::string(TypeOf(file.name)), std::string(file.body), {}};
    return true;
  }
  // reply is untouched here, so Read can go on to the API paths.
  return false;
}

bool AcceptsGzip(const HttpRequest& request) { return request.Header("accept-encoding").find("gzip") != std::string::npos; }

// A callsign (or BLNn, NWS-...) with an optional "/XY" path prefix.
bool ValidAddressee(const std::string& to) {
  const size_t slash = to.find('/');
  // "N0CALL-9/AB" splits into the call "N0CALL-9" and the prefix "AB". Without a slash, substr(0,
  // npos) takes the whole text.
  const std::string call = to.substr(0, slash);
  if (call.empty() || call.size() > 9) return false;
  for (const char c : call)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  if (slash == std::string::npos) return true;
  // A second slash stays in the prefix, so "A/BC/D" gives "BC/D" and fails on its length.
  const std::string prefix = to.substr(slash + 1);
  return prefix.size() == 2 && std::isalnum(static_cast<unsigned char>(prefix[0])) &&
         std::isalnum(static_cast<unsigned char>(prefix[1]));
}

// Printable ASCII without the characters the message format keeps for itself.
bool ValidText(const std::string& text) {
  if (text.empty() || text.size() > ViewRoutes::kLongestText) return false;
  // Bytes above 0x7E fail one of the two range tests whether char is signed or not, so in a text
  // that passes, bytes and characters are the same count.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~' && c != '|' && c != '{'; });
}

// The body's object, or null when it is not a JSON object.
json BodyObject(const std::string& body) {
  // With exceptions off, malformed JSON comes back as a discarded value, which is not an object
  // and so ends up null like an array or a number.
  json value = json::parse(body, nullptr, false);
  return value.is_object() ? value : json();
}

// A null object, a missing field, a field of another type and an empty string all give "". The
// callers refuse an empty value, so they need no separate checks.
std::string StringField(const json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  // The lookup is exact: pass the name in lower case, as the map holds it. A missing header cannot
  // be told from an empty one.
  const auto it = headers.find(std::string(name));
  return it == headers.end() ? std::string() : it->second;
}

// The exchange is held by reference and must outlive the routes.
ViewRoutes::ViewRoutes(ViewExchange& exchange, AccessRules rules) : exchange_(exchange), rules_(std::move(rules)) {}

// The waits are plain doubles read without a lock, so set them before other threads call Handle.
void ViewRoutes::SetWaits(double max_age_s, double wait_s, double answer_wait_s) {
  max_age_s_ = max_age_s;
  wait_s_ = wait_s;
  answer_wait_s_ = answer_wait_s;
}

// The clock is read once, so all limits of one request are judged at the same moment. The headers
// are added after Dispatch, so errors and 304 replies carry them too.
HttpReply ViewRoutes::Handle(const HttpRequest& request) {
  HttpReply reply = Dispatch(request, SteadyNow());
  // Nothing of the view runs inside another site's page, and nothing it
  // holds is guessed into another type or handed on to other sites.
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  reply.headers.emplace_back("Referrer-Policy", "no-referrer");
  reply.headers.emplace_back("X-Frame-Options", "DENY");
  reply.headers.emplace_back("Content-Security-Policy", kPolicy);
  return reply;
}

HttpReply ViewRoutes::Dispatch(const HttpRequest& request, double now) {
  // Taken before any other check, so refused requests count against the client as well.
  if (!requests_.Take(request.client, now)) return TooMany("too many requests");
  // An empty list takes any Host. Otherwise the header must equal an entry exactly, port included;
  // a name that merely resolves to this machine is not enough.
  const std::vector<std::string>& hosts = rules_.hosts;
  if (!hosts.empty() && std::find(hosts.begin(), hosts.end(), request.Header("host")) == hosts.end())
    return Error(403, "this view answers only to its own address");
  if (request.body_too_large) return Error(413, "a request body is at most 4096 bytes");
  // HEAD is built just like GET; the HTTP library leaves the body out when it sends the reply.
  if (request.method == "GET" || request.method == "HEAD") return Read(request, now);
  if (request.method == "POST") return Change(request, now);
  HttpReply r = Error(405, "only GET, HEAD and POST");
  r.headers.emplace_back("Allow", "GET, HEAD, POST");
  return r;
}

// Has only looks and Take spends, so right tokens cost nothing however often the page asks. Ten
// wrong ones in quick succession lock the client, and then even the right token gets kLocked until
// a try has come back.
ViewRoutes::Auth ViewRoutes::Authorize(const HttpRequest& request, double now_s) {
  // A client that keeps guessing is held off before its next guess is looked at.
  if (!wrong_tokens_.Has(request.client, now_s)) return Auth::kLocked;
  if (TokenMatches(request.Header("authorization"), rules_.token)) return Auth::kOk;
  wrong_tokens_.Take(request.client, now_s);
  return Auth::kWrong;
}

// Call it only with kWrong or kLocked; kOk would come out as a 401.
HttpReply ViewRoutes::Refused(Auth auth) const {
  if (auth == Auth::kLocked) return TooMany("too many wrong tokens from this address; one more try every six seconds");
  HttpReply r = Error(401, "this needs the station's token (TAVRO_HTTP_TOKEN)");
  r.headers.emplace_back("WWW-Authenticate", "Bearer");
  return r;
}

HttpReply ViewRoutes::Read(const HttpRequest& request, double now_s) {
  HttpReply file;
  // The built-in files come before the token check, so the page can load even when its data needs
  // a token.
  if (ServeFile(request.path, file)) return file;
  if (request.path.rfind("/api/", 0) != 0) return Error(404, "no such page");
  if (rules_.reads_need_token) {
    const Auth auth = Authorize(request, now_s);
    if (auth != Auth::kOk) return Refused(auth);
  }
  if (request.path == "/api/status") return Status();
  if (request.path == "/api/stations") return Stations(request);
  if (request.path == "/api/messages") return Messages(request);
  if (request.path == "/api/screen.png") return Picture(request);
  if (request.path.starts_with("/api/track/")) {
    std::string name;
    if (!TrackNameOfPath(request.path, name)) return Error(404, "a track is /api/track/CALL.gpx, CALL a call or object name");
    return StationTrack(name);
  }
  return Error(404, "no such page");
}

HttpReply ViewRoutes::Change(const HttpRequest& request, double now_s) {
  if (request.path != "/api/keys" && request.path != "/api/messages") return Error(404, "no such command");
  // Without a token no command is open at all, and this must come before Authorize so that nothing
  // is ever compared with an empty token.
  if (rules_.token.empty())
    return Error(403, "the station was started without TAVRO_HTTP_TOKEN: this view only shows");
  // Checked before Authorize, so a request from another site's page does not use up the client's
  // wrong-token tries.
  if (!SameOrigin(request.Header("origin"), request.Header("host"), request.Header("sec-fetch-site")))
    return Error(403, "a command comes only from this view's own page");
  const Auth auth = Authorize(request, now_s);
  if (auth != Auth::kOk) return Refused(auth);
  // A prefix test, so "application/json; charset=utf-8" passes. A plain HTML form cannot send this
  // type.
  if (request.Header("content-type").rfind("application/json", 0) != 0)
    return Error(415, "a command is sent as application/json");
  if (request.path == "/api/keys") return PostKeys(request);
  return PostMessage(request, now_s);
}

HttpReply ViewRoutes::Status() {
  exchange_.AwaitFresh(true, true, max_age_s_, wait_s_);
  const std::shared_ptr<const ViewData> data = exchange_.Data();
  const std::shared_ptr<const ScreenPicture> picture = exchange_.Picture();
  // Before the first publication the reply is still a 200, with versions 0 and no "screen", where
  // the table and picture routes answer 503.
  json status = data ? data->status : json::object();
  status["stations_version"] = data ? data->stations_version : 0;
  status["messages_version"] = data ? data->messages_version : 0;
  // Rounded to tenths: 1.26 becomes 12.6, then 13, then 1.3.
  status["age_s"] = std::round(exchange_.DataAge() * 10) / 10;
  // Tells whether commands are enabled at all, not whether this client's token is right.
  status["control"] = !rules_.token.empty();
  status["reads_need_token"] = rules_.reads_need_token;
  if (picture)
    status["screen"] = {{"version", picture->version}, {"width", picture->width}, {"height", picture->height}};
  HttpReply reply = JsonReply(200, status);
  reply.headers.emplace_back("Cache-Control", "no-store");
  return reply;
}

HttpReply ViewRoutes::Versioned(const HttpRequest& request, const std::string& text, char tag, uint64_t version) {
  // Tag 's' and version 12 give "s12", quotes included.
  const std::string etag = "\"" + std::string(1, tag) + std::to_string(version) + "\"";
  // no-cache lets the browser keep the body but makes it ask again each time, which is what brings
  // If-None-Match back.
  HttpReply reply{200, "application/json; charset=utf-8", "", {{"ETag", etag}, {"Cache-Control", "no-cache"}}};
  if (request.Header("if-none-match") == etag) {
    reply.status = 304;
    return reply;
  }
  if (text.size() < kGzipFrom || !AcceptsGzip(request)) {
    reply.body = text;
    return reply;
  }
  // Held while compressing, so threads that want the same version wait for one result instead of
  // each making it.
  std::lock_guard<std::mutex> lock(cache_mutex_);
  std::pair<uint64_t, std::string>& cached = cache_[tag];
  // A new entry starts as version 0 with no text, so the emptiness test is needed in case version
  // 0 is asked for. It also tries again after a compression that gave nothing. A thread with an
  // older snapshot may replace a newer entry, which costs another compression but no wrong reply,
  // as the body is copied under the same lock.
  if (cached.first != version || cached.second.empty()) cached = {version, GzipText(text)};
  reply.body = cached.second.empty() ? text : cached.second;
  if (!cached.second.empty()) reply.headers.emplace_back("Content-Encoding", "gzip");
  reply.headers.emplace_back("Vary", "Accept-Encoding");
  return reply;
}

HttpReply ViewRoutes::Stations(const HttpRequest& request) {
  // Asks for the tables only, not the screen. If the wait runs out, the last published tables are
  // served, whatever their age.
  exchange_.AwaitFresh(true, false, max_age_s_, wait_s_);
  const std::shared_ptr<const ViewData> data = exchange_.Data();
  if (!data) return Error(503, "the station has not published its tables yet");
  return Versioned(request, data->stations, 's', data->stations_version);
}

HttpReply ViewRoutes::Messages(const HttpRequest& request) {
  exchange_.AwaitFresh(true, false, max_age_s_, wait_s_);
  const std::shared_ptr<const ViewData> data = exchange_.Data();
  if (!data) return Error(503, "the station has not published its tables yet");
  // Messages have a version of their own, so a change in the stations alone leaves this ETag
  // valid.
  return Versioned(request, data->messages, 'm', data->messages_version);
}

HttpReply ViewRoutes::Picture(const HttpRequest& request) {
  exchange_.AwaitFresh(false, true, max_age_s_, wait_s_);
  const std::shared_ptr<const ScreenPicture> picture = exchange_.Picture();
  if (!picture) return Error(503, "the station has not published its screen yet");
  const std::string etag = "\"p" + std::to_string(picture->version) + "\"";
  HttpReply reply{200, "image/png", "", {{"ETag", etag}, {"Cache-Control", "no-cache"}}};
  if (request.Header("if-none-match") == etag) {
    reply.status = 304;
    return reply;
  }
  std::lock_guard<std::mutex> lock(cache_mutex_);
  // 'p' must stay distinct from the tags given to Versioned, since they share the map.
  std::pair<uint64_t, std::string>& cached = cache_['p'];
  if (cached.first != picture->version || cached.second.empty())
    cached = {picture->version, EncodeIndexedPng(picture->width, picture->height, picture->pixels, picture->palette)};
  reply.body = cached.second;
  return reply;
}

HttpReply ViewRoutes::StationTrack(const std::string& name) {
  const uint64_t id = exchange_.PushTrack(name);
  std::optional<TrackAnswer> answer;
  // An id of 0 means the request was not queued, so there is nothing to wait for. Both that and a
  // wait that runs out leave answer empty and end in the 503.
  if (id != 0) answer = exchange_.AwaitTrack(id, answer_wait_s_);
  if (!answer) {
    HttpReply r = Error(503, "the station is busy; ask for the track again");
    r.headers.emplace_back("Retry-After", "1");
    return r;
  }
  if (!answer->found) return Error(404, "no such station in the table");
  return {200, "application/gpx+xml",
          std::move(answer->gpx),
          {{"Content-Disposition", "attachment; filename=\"" + TrackFileName(name) + "\""}, {"Cache-Control", "no-store"}}};
}

HttpReply ViewRoutes::PostKeys(const HttpRequest& request) {
  const std::string text = StringField(BodyObject(request.body), "keys");
  if (text.empty()) return Error(400, "send {\"keys\": \"...\"} with at least one key");
  const KeyScript script = ParseKeyScript(text);
  if (!script.error.empty()) return Error(400, script.error);
  std::vector<std::string> keys;
  // All keys are checked before any is pushed, so a bad one in the middle sends none.
  for (const ScriptKey& key : script.keys) {
    if (key.wait_s > 0) return Error(400, "{WAIT:S} is not a key");
    keys.push_back(key.key);
  }
  if (keys.empty() || keys.size() > kMaxKeysAtOnce) return Error(400, "send from 1 to 64 keys at a time");
  if (!exchange_.PushKeys(keys)) {
    HttpReply r = Error(503, "the station has not yet taken the keys sent before");
    r.headers.emplace_back("Retry-After", "1");
    return r;
  }
  // 202 and not 200: the keys are queued, and nothing here waits to see them taken.
  return JsonReply(202, {{"queued", keys.size()}});
}

HttpReply ViewRoutes::PostMessage(const HttpRequest& request, double now_s) {
  const json body = BodyObject(request.body);
  const std::string to = StringField(body, "to"), text = StringField(body, "text");
  if (!ValidAddressee(to)) return Error(400, "\"to\" is a callsign of up to 9 letters, digits and -, maybe /XY");
  if (!ValidText(text)) return Error(400, "\"text\" is 1 to 67 printable ASCII characters without | or {");
  // Taken after the checks, so a mistyped message costs no turn. The empty key makes this one
  // allowance for all clients together.
  if (!messages_.Take("", now_s)) return TooMany("too many messages: one every ten seconds after the first three");
  const uint64_t id = exchange_.PushMessage(to, text);
  if (id == 0) return Error(503, "the station has not yet taken the messages sent before");
  const std::optional<CommandResult> answer = exchange_.AwaitAnswer(id, answer_wait_s_);
  // A wait that runs out is not a failure: the message stays queued, and the reply carries its id.
  if (!answer) return JsonReply(202, {{"id", id}, {"queued", true}});
  if (answer->line == 0) return Error(409, answer->error);
  return JsonReply(201, {{"id", id}, {"line", answer->line}});
}

}  // namespace tavro
