// Lines a link hands the program, read by the station's own receive step
// from COM1 until the link has nothing more.
#pragma once

#include "core/station.h"
#include "platform/serial.h"
#include "rx/packet_input.h"

namespace tavro::fuzz {

inline void ReceiveFromPort(Station& st, SerialChannel& channel, int max_passes) {
  st.platform.com[1] = &channel;
  st.settings.TncPortName = "COM1:";
  st.settings.TncPresent = -1;
  for (int pass = 0; pass < max_passes && (channel.BytesWaiting() > 0 || !st.core.TncRxBuffer.empty()); ++pass) {
    PollTncPort(st);
    st.core.Now += 3;
  }
  st.platform.com[1] = nullptr;
}

}  // namespace tavro::fuzz
