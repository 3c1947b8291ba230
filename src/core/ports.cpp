/*
 * Turns a port name, in either case, into the station's channel for it and counts a channel's
 * waiting bytes, null meaning no channel.
 */
#include "core/ports.h"

#include "core/station.h"
#include "core/text.h"

namespace tavro {

SerialChannel* PortChannel(Station& st, std::string_view port_name) {
  if (UCase(Left(port_name, 3)) != "COM") return nullptr;
  const int n = IVal(Mid(port_name, 4, 1));
  if (n < 1 || n > 4) return nullptr;
  return st.platform.com[static_cast<size_t>(n)];
}

int WaitingBytes(SerialChannel* channel) {
  if (!channel || !channel->IsOpen()) return 0;
  return channel->BytesWaiting();
}

}  // namespace tavro
