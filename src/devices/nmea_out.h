// NMEA sentences out: waypoints of stations to a GPS and the position of a
// tracked station as GPGGA/GPVTG.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

class SerialChannel;
struct Station;

// "$" + body + "*" + checksum + CR LF; nothing when there is no channel.
void SendNmea(std::string_view body, SerialChannel* channel);
// The row out as a waypoint or as a GPS position.
void NmeaOut(Station& st, const std::string& row, bool waypoint);
// A station's row to the GPS: a waypoint, or the row as a fix, as set.
void SendWaypoint(Station& st, int slot);

}  // namespace tavro
