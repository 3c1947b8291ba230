/*
 * Connects the message functions to the station's hooks and to the window's row callback, so code
 * holding a Station can call them through it. WireMsg must run before these hooks are relied on.
 */
#include "msg/wire.h"

#include "core/station.h"
#include "msg/message_backup.h"
#include "msg/message_rx.h"
#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/messages_window.h"
#include "ui/ui_state.h"

namespace tavro {

void WireMsg(Station& st) {
  Hooks& h = st.hooks;
  h.DecodeMessage = DecodeMessage;
  h.AckRepeat = RepeatLastAck;
  h.ClearMessages = ClearMessages;
  h.TransmitMessages = TransmitMessages;
  h.RebaseMessageTimes = RebaseMessageTimes;
  h.HurryMessages = HurryMessages;
  h.BackupMessageRows = BackupMessageRows;
  h.RestoreMessageRow = RestoreMessageRow;
  st.ui.MessageWindowRows = [](Station& s) { return MessageWindowRows(s); };
}

}  // namespace tavro
