// DX-cluster spots kept in the resource ring.
#include "core/station.h"
#include "core/text.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro {

std::string StoreDxSpot(Station& st) {
  RxState& rx = st.rx;
  if (rx.ResourceLines.size() < 10) rx.ResourceLines.resize(10, std::string(70, ' '));
  std::string spot = Fit(Mid(rx.Line, rx.PayloadStart + 7), 70);
  for (int i = 1; i <= 9; ++i) {
    // A spot still in the ring returns here before the index moves, so a repeat pushes out no
    // older entry.
    if (rx.ResourceLines[static_cast<size_t>(i)] == spot) return "";
  }
  // Slots 1 to 9 take turns: 9, or an index out of range, goes back to 1.
  rx.ResourceIndex = rx.ResourceIndex >= 9 || rx.ResourceIndex < 1 ? 1 : rx.ResourceIndex + 1;
  rx.ResourceLines[static_cast<size_t>(rx.ResourceIndex)] = spot;
  return Instr(rx.Line, "SATS", rx.PayloadStart + 70) == 0 ? spot : "";
}

}  // namespace tavro
