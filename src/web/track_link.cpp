/*
 * Turns a station name into a link and a request's path back into the name, with ValidTrackName as
 * the one test both directions apply. TrackLink escapes the name, while TrackNameOfPath expects a
 * path already decoded and decodes nothing itself.
 */
#include "web/track_link.h"

#include <cctype>

namespace tavro {

namespace {

constexpr std::string_view kPrefix = "/api/track/";
constexpr std::string_view kSuffix = ".gpx";
constexpr size_t kLongestName = 9;

bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

}  // namespace

bool ValidTrackName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name.front() == ' ' || name.back() == ' ') return false;
  for (const char c : name)
    if (c < ' ' || c > '~' || c == '/' || c == '\\' || c == '%' || c == '"') return false;
  return true;
}

std::string TrackLink(std::string_view name) {
  if (!ValidTrackName(name)) return "";
  static const char kHex[] = "0123456789ABCDEF";
  std::string link(kPrefix);
  for (const char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      link += ch;
    } else {
      // The high four bits and then the low four pick the hex digits: '#' is 0x23 and becomes
      // "%23".
      link += '%';
      link += kHex[c >> 4];
      link += kHex[c & 15];
    }
  }
  return link += kSuffix;
}

bool TrackNameOfPath(std::string_view path, std::string& name) {
  if (!path.starts_with(kPrefix) || !path.ends_with(kSuffix) || path.size() < kPrefix.size() + kSuffix.size())
    return false;
  // The prefix takes 11 characters and the suffix 4, so "/api/track/N0CALL.gpx" (21) leaves the 6
  // of "N0CALL". On a refusal name keeps its old value.
  const std::string_view middle = path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size());
  if (!ValidTrackName(middle)) return false;
  name = std::string(middle);
  return true;
}

std::string TrackFileName(std::string_view name) {
  std::string file;
  for (const char c : name) file += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  return file += kSuffix;
}

}  // namespace tavro
