#include "tx/link_state.h"

#include "core/station.h"
#include "core/text.h"
#include "rx/view_buffer.h"
#include "tx/tnc_port.h"

namespace tavro {

void ShowLinkState(Station& st) {
  SerialChannel* tnc = TncChannel(st);
  if (!tnc || !tnc->IsOpen() || !st.settings.TncPresent) return;
  std::string state = tnc->Describe();
  bool down = Instr(state, "(down") > 0;
  bool was_down = st.tx.LinkWasDown != 0;
  st.tx.LinkWasDown = down ? -1 : 0;
  // While down the retry countdown changes every tick; once back, say so once.
  if (down || was_down) ShowOnStatusRow(st, 6, st.tx.TncPortName + " " + state);
}

}  // namespace tavro
