// Pieces of the port URIs: "host:port", "[v6addr]:port", "path?a=1&b=x".
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tavro {

struct HostPort {
  std::string host;
  int port = 0;
};

// False when the port is missing, not a number or out of 1..65535.
bool ParseHostPort(std::string_view text, HostPort& out);
// "host:port", with brackets around an IPv6 address.
std::string HostPortText(const HostPort& peer);

// Splits "body?query" at the first "?"; the query's values are decoded
// ("%20" and "+" give a blank).
struct UriParts {
  std::string body;
  std::map<std::string, std::string> query;
};
UriParts SplitQuery(std::string_view text);

// Removes control characters (a line end in a value would start a new line
// on a text protocol).
std::string WithoutControls(std::string_view text);

}  // namespace tavro
