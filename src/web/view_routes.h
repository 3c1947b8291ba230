// What the web view answers to each request, apart from the socket: the
// page, the JSON API, the screen picture and the two commands, each behind
// the access rules. Called on the server's threads; it reaches the station
// only through the exchange.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/view_access.h"

namespace tavro {

class ViewExchange;

struct HttpRequest {
  std::string method;
  std::string path;  // without the query
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string client;  // the peer's address
  bool body_too_large = false;

  std::string Header(std::string_view name) const;
};

struct HttpReply {
  int status = 200;
  std::string type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

class ViewRoutes {
 public:
  static constexpr size_t kMaxBody = 4096;
  static constexpr size_t kMaxKeysAtOnce = 64;
  static constexpr size_t kLongestText = 67;  // an APRS message's text

  ViewRoutes(ViewExchange& exchange, AccessRules rules);
  HttpReply Handle(const HttpRequest& request);

  // How long a request waits for the loop: a snapshot older than
  // max_age_s is asked for and awaited up to wait_s, a message's answer
  // and a track up to answer_wait_s.
  void SetWaits(double max_age_s, double wait_s, double answer_wait_s);

 private:
  enum class Auth { kOk, kWrong, kLocked };
  HttpReply Dispatch(const HttpRequest& request, double now_s);
  Auth Authorize(const HttpRequest& request, double now_s);
  HttpReply Refused(Auth auth) const;
  HttpReply Read(const HttpRequest& request, double now_s);
  HttpReply Change(const HttpRequest& request, double now_s);
  HttpReply Status();
  HttpReply Stations(const HttpRequest& request);
  HttpReply Messages(const HttpRequest& request);
  HttpReply Picture(const HttpRequest& request);
  HttpReply StationTrack(const std::string& name);
  HttpReply PostKeys(const HttpRequest& request);
  HttpReply PostMessage(const HttpRequest& request, double now_s);
  // A JSON text with its ETag, gzipped when the browser takes it.
  HttpReply Versioned(const HttpRequest& request, const std::string& text, char tag, uint64_t version);

  ViewExchange& exchange_;
  AccessRules rules_;
  double max_age_s_ = 1;
  double wait_s_ = 0.5;
  double answer_wait_s_ = 2;
  RateLimiter requests_{30, 90};
  RateLimiter wrong_tokens_{1.0 / 6, 10};
  RateLimiter messages_{1.0 / 10, 3};
  std::mutex cache_mutex_;
  std::map<char, std::pair<uint64_t, std::string>> cache_;  // tag: version, encoded body
};

}  // namespace tavro
