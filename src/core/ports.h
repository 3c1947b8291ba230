// The serial channel behind a port name of the settings ("COM1:").
#pragma once

#include <string_view>

namespace tavro {

class SerialChannel;
struct Station;

// The channel of "COMn:" (n 1..4); null for "NONE" or an unset port.
SerialChannel* PortChannel(Station& st, std::string_view port_name);
// Bytes waiting; 0 for a missing or closed channel.
int WaitingBytes(SerialChannel* channel);

}  // namespace tavro
