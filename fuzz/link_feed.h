// Lines a link hands the program, read by the station's own receive step
// from COM1 until the link has nothing more.
#pragma once

#include "core/station.h"
#include "platform/serial.h"
#include "station/receive_line.h"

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

// The terminal took over the screen: a connect notice was taken as the
// TNC's own. Its banner stands under the notice, from the first column,
// where no received text is echoed.
inline bool TerminalStarted(const Station& st) {
  const Screen* s = st.platform.screen;
  return s && s->TextRow(2).rfind("***  TAVRO is suspended", 0) == 0;
}

}  // namespace tavro::fuzz
