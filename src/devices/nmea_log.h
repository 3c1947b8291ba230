// The log of processed NMEA sentences, named by the local time it was
// opened: "LOGS\NMEA" + hour and minute + "." + day ("LOGS\NMEA1756.25").
#pragma once

#include <string>

namespace tavro {

struct Station;

// The name a log opened now gets.
std::string NmeaLogName(Station& st);
// Opens the log when closed, closes it when open, with the notice of each.
void ToggleNmeaLog(Station& st);
// Appends one line (call + sentence); a failing write closes the log.
void LogNmea(Station& st, const std::string& text);

}  // namespace tavro
