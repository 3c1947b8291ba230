/*
 * Pulls port bytes into the station's buffer, then takes one line out and strips its leading
 * controls.
 */
#include "rx/packet_input.h"

#include "core/ports.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "platform/serial.h"

namespace tavro {

void DropLeadingControlsFrom(std::string& line) {
  size_t cut = 0;
  while (cut < line.size()) {
    // Unsigned, so bytes from 128 up end the cut.
    const unsigned char c = static_cast<unsigned char>(line[cut]);
    if (c >= 32 || c == 2) break;
    ++cut;
  }
  line.erase(0, cut);
}

bool ReadTncLine(Station& st, double timeout_s, std::string& line) {
  PullTncBytes(st);
  if (!TncLineReady(st, timeout_s)) return false;
  TncLineBuffer& buffer = st.core.TncRxBuffer;
  // Without a complete line the timeout has passed, so the unterminated rest is taken.
  if (!buffer.TakeLine(line)) buffer.TakeAll(line);
  DropLeadingControls(line);
  return true;
}

}  // namespace tavro
