/*
 * Converts between port address text and its parts by plain string handling, with no shared state.
 * ParseHostPort reads what HostPortText writes, brackets included. SplitQuery cuts a URI at its
 * first "?" and sends each value through Decode; WithoutControls is left for callers to apply.
 */
#include "platform/posix/uri.h"

#include <cctype>
#include <charconv>

namespace tavro {

// Writes out only on success. Without brackets the last colon splits, so "::1:80" gives host "::1"
// and port 80.
bool ParseHostPort(std::string_view text, HostPort& out) {
  std::string_view host, port;
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  int value = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The end check refuses "80x", where from_chars stops at the x and still reports success.
  if (host.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
    return false;
  }
  out.host = std::string(host);
  out.port = value;
  return true;
}

std::string HostPortText(const HostPort& peer) {
  bool v6 = peer.host.find(':') != std::string::npos;
  return (v6 ? "[" + peer.host + "]" : peer.host) + ":" + std::to_string(peer.port);
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A broken or cut-off escape stays as written: "%4" is kept, "%41" gives 4 * 16 + 1 = 65, "A".
std::string Decode(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '+') {
      out += ' ';
    } else if (v[i] == '%' && i + 2 < v.size() && HexDigit(v[i + 1]) >= 0 && HexDigit(v[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(v[i + 1]) * 16 + HexDigit(v[i + 2]));
      i += 2;
    } else {
      out += v[i];
    }
  }
  return out;
}

}  // namespace

UriParts SplitQuery(std::string_view text) {
  UriParts parts;
  size_t q = text.find('?');
  parts.body = std::string(text.substr(0, q));
  if (q == std::string_view::npos) return parts;
  std::string_view rest = text.substr(q + 1);
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    std::string_view item = rest.substr(0, amp);
    size_t eq = item.find('=');
    std::string key(item.substr(0, eq));
    // A repeated key keeps its last value; keys themselves are not decoded.
    if (!key.empty()) parts.query[key] = eq == std::string_view::npos ? "" : Decode(item.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return parts;
}

std::string WithoutControls(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Without the cast, bytes from 128 up would be dropped where char is signed.
    if (static_cast<unsigned char>(c) >= 32 && c != 127) out += c;
  }
  return out;
}

}  // namespace tavro
