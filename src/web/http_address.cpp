#include "web/http_address.h"

#include <arpa/inet.h>

#include <cstdlib>

namespace tavro {

namespace {

bool ParsePort(const std::string& text, int& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::atoi(text.c_str());
  return port <= 65535;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ParseHttpAddress(const std::string& text, HttpAddress& address, std::string* error) {
  HttpAddress a;
  std::string port = text;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find("]:");
    if (close == std::string::npos) return Fail(error, "an IPv6 address is written [ADDR]:PORT");
    a.host = text.substr(1, close - 1);
    a.ipv6 = true;
    port = text.substr(close + 2);
  } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
    a.host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (a.host == "localhost") a.host = "127.0.0.1";
  }
  if (!ParsePort(port, a.port)) return Fail(error, "the port is a number from 0 to 65535");
  unsigned char buf[16];
  if (inet_pton(a.ipv6 ? AF_INET6 : AF_INET, a.host.c_str(), buf) != 1)
    return Fail(error, "the address is a numeric IPv4 or IPv6 address (or localhost)");
  address = a;
  return true;
}

bool IsLoopback(const HttpAddress& address) {
  if (address.ipv6) {
    in6_addr a{};
    return inet_pton(AF_INET6, address.host.c_str(), &a) == 1 && IN6_IS_ADDR_LOOPBACK(&a);
  }
  in_addr a{};
  return inet_pton(AF_INET, address.host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

std::string HttpUrl(const HttpAddress& address) {
  const std::string host = address.ipv6 ? "[" + address.host + "]" : address.host;
  return "http://" + host + ":" + std::to_string(address.port) + "/";
}

std::string HttpViewProblem(const HttpAddress& address, const std::string& token) {
  for (const char c : token)
    if (c <= ' ' || c > '~') return "TAVRO_HTTP_TOKEN may hold only visible ASCII characters";
  if (!token.empty() && token.size() < kShortestToken)
    return "TAVRO_HTTP_TOKEN is too short (at least " + std::to_string(kShortestToken) + " characters)";
  if (token.empty() && !IsLoopback(address))
    return "serving " + address.host + " (not only this machine) needs TAVRO_HTTP_TOKEN set";
  return "";
}

}  // namespace tavro
