// Compressed (base-91) positions rewritten into the uncompressed text.
#pragma once

#include <string>

namespace tavro {

// Rewrites the compressed position that follows column ts_end of the line
// (the last time-stamp character) in place: latitude, table, longitude,
// symbol, then the course/speed, range or altitude text, "/" and the comment.
void ExpandCompressed(char table, std::string& line, int ts_end);

}  // namespace tavro
