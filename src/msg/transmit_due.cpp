/*
 * Runs one pass in a fixed order: rebase times, send if requested, then clear TransmitNow, which
 * the message call still compares with "X".
 */
#include "msg/transmit_due.h"

#include "core/station.h"
#include "msg/message_tx.h"
#include "tx/schedule.h"
#include "tx/tx_state.h"

namespace tavro {

void TransmitDue(Station& st) {
  if (MidnightRebase(st)) RebaseMessageTimes(st);
  if (TransmitRequested(st)) {
    TransmitReports(st);
    TransmitMessages(st, "", st.tx.TransmitNow == "X");
  }
  st.tx.TransmitNow.clear();
}

}  // namespace tavro
