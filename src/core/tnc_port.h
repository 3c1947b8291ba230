// The TNC port and the device port, and the primitives every part uses to
// talk to the TNC: send a command line and wait a baud-scaled pause.
#pragma once

#include <string_view>

namespace tavro {

class SerialChannel;
struct Station;

// Port number of a "COMn:" name (1..4), 0 for "NONE" or anything else.
int PortNumber(std::string_view port_name);
// The channel of the TNC port and of the device port; null when the port
// is not configured.
SerialChannel* TncChannel(Station& st);
SerialChannel* DeviceChannel(Station& st);

// Waits seconds; 0.1 s or less is a character time, scaled by the TNC speed.
void TncPause(Station& st, double seconds);
// The seconds TncPause waits for a request.
double TncPauseSeconds(const Station& st, double seconds);
// Writes the text and a carriage return to the TNC port, then pauses 0.05 s.
void SendToTnc(Station& st, std::string_view text);
// Writes bytes to the TNC port as they are (no line end, no pause).
void WriteTnc(Station& st, std::string_view bytes);

}  // namespace tavro
