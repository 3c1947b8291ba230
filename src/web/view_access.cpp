/*
 * Decides whether a web request is let through, by host name, token, origin and rate. RulesFor
 * derives from the listening address what the view demands; TokenMatches and SameOrigin are pure
 * checks of header texts. RateLimiter keeps state shared between threads: Take and Has lock it,
 * find the client's bucket, refill it for the time passed and then look at its level.
 */
#include "web/view_access.h"

#include <algorithm>
#include <cctype>

namespace tavro {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i])))
      return false;
  return true;
}

}  // namespace

AccessRules RulesFor(const HttpAddress& address, const std::string& token) {
  AccessRules rules;
  rules.token = token;
  rules.reads_need_token = !IsLoopback(address);
  if (IsLoopback(address)) {
    const std::string port = ":" + std::to_string(address.port);
    // A view on ::1 and port 8080 takes "localhost:8080" and "[::1]:8080". The port must be the
    // real one by now, as 0 would give "localhost:0".
    rules.hosts = {"localhost" + port, (address.ipv6 ? "[" + address.host + "]" : address.host) + port};
  }
  return rules;
}

bool TokenMatches(std::string_view authorization, const std::string& token) {
  constexpr std::string_view kScheme = "Bearer ";
  if (token.empty() || !StartsWithNoCase(authorization, kScheme)) return false;
  const std::string_view given = authorization.substr(kScheme.size());
  // Every byte of the longer text is looked at, whatever the others hold.
  unsigned diff = given.size() == token.size() ? 0 : 1;
  const size_t n = std::max(given.size(), token.size());
  for (size_t i = 0; i < n; ++i) {
    // Past its end the shorter text reads as 0. The length difference already in diff keeps a
    // token followed by a zero byte from matching.
    const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    const unsigned char b = i < token.size() ? static_cast<unsigned char>(token[i]) : 0;
    diff |= static_cast<unsigned>(a ^ b);
  }
  return diff == 0;
}

bool SameOrigin(std::string_view origin, std::string_view host, std::string_view fetch_site) {
  if (!fetch_site.empty() && fetch_site != "same-origin") return false;
  if (origin.empty()) return true;
  return !host.empty() && origin == "http://" + std::string(host);
}

RateLimiter::RateLimiter(double per_second, double burst, size_t clients)
    : per_second_(per_second), burst_(burst), clients_(clients) {}

void RateLimiter::Refill(Bucket& bucket, double now_s) const {
  // At 2 per second and a burst of 5, a bucket holding 1 has 4 after 1.5 seconds and stops at 5
  // after 3. A time earlier than the last one adds nothing and takes nothing away.
  bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, now_s - bucket.at_s) * per_second_);
  bucket.at_s = now_s;
}

RateLimiter::Bucket& RateLimiter::BucketOf(const std::string& client, double now_s) {
  auto it = buckets_.find(client);
  if (it != buckets_.end()) return it->second;
  // Clients whose buckets are full again are forgotten first.
  if (buckets_.size() >= clients_) {
    // A full bucket is just what a new client gets, so dropping it changes no client's allowance.
    std::erase_if(buckets_, [&](const auto& entry) {
      return entry.second.tokens + (now_s - entry.second.at_s) * per_second_ >= burst_;
    });
  }
  if (buckets_.size() < clients_) return buckets_.emplace(client, Bucket{burst_, now_s}).first->second;
  if (!others_started_) others_ = Bucket{burst_, now_s}, others_started_ = true;
  return others_;
}

bool RateLimiter::Take(const std::string& client, double now_s) {
  std::lock_guard<std::mutex> lock(mutex_);
  Bucket& bucket = BucketOf(client, now_s);
  Refill(bucket, now_s);
  // Levels are fractions: 0.9 is still refused, and the refill is kept for the next call.
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

bool RateLimiter::Has(const std::string& client, double now_s) {
  std::lock_guard<std::mutex> lock(mutex_);
  Bucket& bucket = BucketOf(client, now_s);
  Refill(bucket, now_s);
  return bucket.tokens >= 1;
}

}  // namespace tavro
