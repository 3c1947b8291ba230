// The log of processed NMEA sentences ("logs\NMEA" + month and day).
#pragma once

#include <string>

namespace tavro {

struct Station;

// Opens the log when closed, closes it when open, with the notice of each.
void ToggleNmeaLog(Station& st);
// Appends one line (call + sentence); a failing write closes the log.
void LogNmea(Station& st, const std::string& text);

}  // namespace tavro
