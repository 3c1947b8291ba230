// Who may do what through the web view: the token, the same-origin check
// of every request that changes something, the host names of a view bound
// to the loopback, and the rate limits.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "web/http_address.h"

namespace tavro {

struct AccessRules {
  std::string token;              // empty: nothing may be changed
  bool reads_need_token = false;  // the view is reachable from other machines
  // Host header values a request may carry; empty: any. A loopback view
  // takes only its own names, so a page of another site whose name was
  // turned to 127.0.0.1 (DNS rebinding) cannot read it.
  std::vector<std::string> hosts;
};

// The rules for a view listening on address with token.
AccessRules RulesFor(const HttpAddress& address, const std::string& token);

// "Bearer TOKEN" (scheme in any case) holding the token, compared in a time
// that does not depend on where they differ. Never true for an empty token.
bool TokenMatches(std::string_view authorization, const std::string& token);

// A browser's request from a page of this view: an Origin header, when
// there is one, is "http://" + the Host header, and Sec-Fetch-Site, when
// there is one, says same-origin. Programs that send neither pass (the
// token still holds them).
bool SameOrigin(std::string_view origin, std::string_view host, std::string_view fetch_site);

// Token buckets per client: each request takes one, they come back at
// per_second up to burst. The clients remembered are bounded; a client
// not remembered shares one bucket with the others not remembered.
class RateLimiter {
 public:
  RateLimiter(double per_second, double burst, size_t clients = 256);
  // False when the client's bucket is empty (times in seconds, any origin).
  bool Take(const std::string& client, double now_s);
  // Whether Take would succeed now, taking nothing.
  bool Has(const std::string& client, double now_s);

 private:
  struct Bucket {
    double tokens = 0;
    double at_s = 0;
  };
  void Refill(Bucket& bucket, double now_s) const;
  // The client's bucket (the shared one when it is not remembered).
  Bucket& BucketOf(const std::string& client, double now_s);

  double per_second_;
  double burst_;
  size_t clients_;
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
  Bucket others_;
  bool others_started_ = false;
};

}  // namespace tavro
