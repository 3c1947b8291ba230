#include "tx/transmit_packet.h"

#include "core/station.h"
#include "core/text.h"
#include "tx/tnc_port.h"

namespace tavro {

// The status notice, the path checks, the LAN/3rdParty header and the
// dual-port repeat are steps of the transmit path still to be added here.
void TransmitPacket(Station& st, int kind, const std::string& payload) {
  (void)kind;
  SendToTnc(st, RTrim(payload));
  st.tx.LastTncSendTime = st.core.Now;
}

}  // namespace tavro
