// The daily CSV log of decoded packets, written beside the monitor logs
// while CONTROLS Log is on: "LOGS\YYYY-MM-DD.csv" (the UTC date), a header
// row, then one row per packet, quoted as RFC 4180 says.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// The header row, line end included.
extern const char kCsvLogHeader[];

// A field as RFC 4180 writes it: in double quotes (each one doubled) when
// it holds a comma, a quote or any control byte. A NUL, which no CSV reader
// keeps, becomes U+2400 (the symbol for null). Other bytes go as heard.
std::string CsvField(std::string_view text);

// The station heard at the end of the path: the last digipeater marked
// used ("*"), the IGate of an internet path, else the source itself.
std::string HeardVia(std::string_view raw_line);

// One row for the packet just decoded (the row of CurrentSlot; its
// position when committed says the packet carried one) after the raw line
// as heard. Nothing for a line that gave no station or was a duplicate.
void LogDecodedPacket(Station& st, std::string_view raw_line, bool committed);

}  // namespace tavro
