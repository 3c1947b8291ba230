// A station receiving and messaging on a fake platform, its TNC
// port open: what the station sends is read back from the port.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "msg/msg_state.h"
#include "rx/receive_fixture.h"

namespace tavro::test {

class MsgTest : public ReceiveTest {
 protected:
  MsgTest() {
    Known("W1AW", "4140.00N/07240.00W-");
    ts.fake.speaker.cue_list.clear();  // the new-station cue
    st.settings.TransmitEnabled = -1;
    ts.fake.com[1].Open({});
    ts.fake.files.MakeDir("BAKS");  // where a message stored is kept at once
  }

  // Packets written to the TNC since the last call, one per line.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    std::string& w = ts.fake.com[1].written;
    size_t from = 0;
    for (size_t cr; (cr = w.find('\r', from)) != std::string::npos; from = cr + 1) out.push_back(w.substr(from, cr - from));
    w.clear();
    return out;
  }

  // An outgoing line as the operator's send command leaves it.
  void Outgoing(const std::string& line) {
    MsgState& m = st.msg;
    ++m.OutgoingCount;
    m.OutgoingLines[static_cast<size_t>(m.OutgoingCount)] = line;
    m.MessageNextTime[static_cast<size_t>(m.OutgoingCount)] = st.core.Now + 1000;
    m.MessageInterval[static_cast<size_t>(m.OutgoingCount)] = 8;
  }

  void Received(int n) {
    for (int i = 0; i < n; ++i) {
      ++st.msg.ReceivedCount;
      st.msg.ReceivedMessages[static_cast<size_t>(st.msg.ReceivedCount)] = "K1ABC    :old" + NumText(i);
    }
  }

  // The Morse cues sounded, as heard.
  std::vector<std::string> Cw() const { return ts.fake.speaker.MorseSent(); }
};

}  // namespace tavro::test
