// The message handler on a mix of message packets with a nearly full page,
// and one pass of the retry schedule over a full set of outgoing lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "msg/message_rx.h"
#include "msg/message_tx.h"
#include "msg/msg_state.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

void PrepareStation(Station& st) {
  st.table.StationLine[0] = Fit("OWN-1     @211015z3900.00N/07700.00W/", 80);
  st.settings.TransmitEnabled = -1;
  for (int i = 1; i <= 20; ++i) {
    st.msg.ReceivedMessages[static_cast<size_t>(i)] = "K1ABC    :old message " + NumText(i) + "{" + NumText(i);
    st.msg.OutgoingLines[static_cast<size_t>(i)] = "To K" + NumText(i % 9) + "XYZ    :waiting line{" + NumText(10 + i) + "}";
  }
  st.msg.ReceivedCount = 17;
  st.msg.OutgoingCount = 20;
}

void BM_HandleMessagePacket(benchmark::State& state) {
  test::TestStation t;
  t.fake.platform.speaker = nullptr;  // the recording fake would keep every Morse cue
  Station& st = t.st;
  PrepareStation(st);
  const std::vector<std::string> lines = {
      "W1AW>APRS::OWN-1    :old message 3{3",         // a duplicate
      "W1AW>APRS::OWN-1    :ack99}",                  // an ack matching nothing
      "W1AW>APRS::BLN1     :club meeting friday",     // a known bulletin
      "W1AW>APRS::K9ZZZ    :traffic between others",  // traffic
      "W1AW>APRS::QST      :net tonight",             // a group message
  };
  size_t i = 0;
  for (auto _ : state) {
    const std::string& line = lines[i++ % lines.size()];
    HandleMessagePacket(st, line, 11, "W1AW     ");
    st.msg.ReceivedCount = 17;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleMessagePacket);

void BM_TransmitMessagesPass(benchmark::State& state) {
  test::TestStation t;
  Station& st = t.st;
  PrepareStation(st);
  st.core.Now = 1000;
  for (int i = 1; i <= 20; ++i) st.msg.MessageNextTime[static_cast<size_t>(i)] = 5000;
  for (auto _ : state) TransmitMessages(st, "", false);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransmitMessagesPass);

}  // namespace
}  // namespace tavro
