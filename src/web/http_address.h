// Where the web view listens: "[ADDR:]PORT" as the option and the ports
// file give it, and whether that address is this machine's own.
#pragma once

#include <string>

namespace tavro {

struct HttpAddress {
  std::string host = "127.0.0.1";  // a numeric IPv4 or IPv6 address
  int port = 0;                    // 0: any free port
  bool ipv6 = false;
};

// "8080" (127.0.0.1), "0.0.0.0:8080", "192.168.1.5:8080", "[::1]:8080",
// "[::]:8080", "localhost:8080". False with *error saying why for anything
// else.
bool ParseHttpAddress(const std::string& text, HttpAddress& address, std::string* error);

// 127.0.0.0/8 and ::1: only programs of this machine reach it.
bool IsLoopback(const HttpAddress& address);

// The URL a browser opens ("http://127.0.0.1:8080/", "http://[::1]:8080/").
std::string HttpUrl(const HttpAddress& address);

// Why the view may not start with this address and token ("" when it may):
// another address than the loopback needs a token, and a token must not be
// guessable.
std::string HttpViewProblem(const HttpAddress& address, const std::string& token);

inline constexpr size_t kShortestToken = 16;

}  // namespace tavro
