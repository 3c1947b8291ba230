/*
 * Collects device bytes into lines across calls, with the unfinished part kept in the framer. A
 * finished line ends the call at once, so the bytes after it must be fed again from used: "A\r\nB"
 * gives "A" with used at 2.
 */
#include "devices/line_framer.h"

#include "devices/device_state.h"

namespace tavro {

std::optional<std::string> FeedLine(LineFramer& f, std::string_view bytes, size_t* used) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      const bool was_dropping = f.dropping != 0;
      f.dropping = 0;
      if (f.partial.empty() || was_dropping) {
        f.partial.clear();
        continue;
      }
      std::string line;
      line.swap(f.partial);
      if (used) *used = i + 1;
      return line;
    }
    if (f.dropping) continue;
    // A line of exactly kMaxLine characters still passes; one more drops it whole, up to its end
    // mark.
    if (f.partial.size() >= LineFramer::kMaxLine) {
      f.partial.clear();
      f.dropping = -1;
      continue;
    }
    f.partial += c;
  }
  if (used) *used = bytes.size();
  return std::nullopt;
}

void ResetFramer(LineFramer& f) {
  f.partial.clear();
  f.dropping = 0;
}

}  // namespace tavro
