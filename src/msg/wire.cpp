#include "msg/wire.h"

#include "core/station.h"
#include "msg/message_rx.h"
#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/messages_window.h"

namespace tavro {

void WireMsg(Station& st) {
  Hooks& h = st.hooks;
  h.DecodeMessage = DecodeMessage;
  h.AckRepeat = RepeatLastAck;
  h.ClearMessages = ClearMessages;
  h.TransmitMessages = [](Station& s, const std::string& mode, bool transmit_now) {
    RebaseMessagesAtMidnight(s);
    TransmitMessages(s, mode, transmit_now);
  };
  st.ui.MessageWindowRows = [](Station& s) { return MessageWindowRows(s); };
}

}  // namespace tavro
