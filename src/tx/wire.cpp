#include "tx/wire.h"

#include "core/station.h"
#include "tx/link_state.h"
#include "tx/port_setup.h"
#include "tx/terminal_mode.h"
#include "tx/tnc_init.h"

namespace tavro {

void WireTx(Station& st) {
  st.hooks.OpenPorts = OpenPorts;
  st.hooks.ShowLinkState = ShowLinkState;
  st.hooks.ConnectNotice = [](Station& s, const std::string& line) { TerminalMode(s, "T", line); };
  st.hooks.RestoreTnc = RestoreTnc;
  // Still to come with own reports and scheduling: TransmitDue,
  // TransmitStatus, TransmitObject, AckRepeat, SatelliteAuto.
}

}  // namespace tavro
