// Report time stamps: the current UTC stamp put into reports that carry none,
// and the time kinds a position report may carry.
#pragma once

namespace tavro {

struct Station;

// For "!" and "=" reports: puts UtcStamp after the type character, so that
// every position payload reads type, time stamp (7), position, comment.
void InsertTimeStamp(Station& st);

// "z" UTC, "/" local, "h" hours-minutes-seconds (either case for z and h).
inline bool IsTimeKind(char c) { return c == '/' || c == 'z' || c == 'h' || c == 'Z' || c == 'H'; }

}  // namespace tavro
