// Arbitrary bytes as monitored lines through the receive path: read from a
// TNC port by a fresh station, and split at carriage returns for one whose
// table is full. The first byte picks settings so that the filters and
// modes are reached too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/packet_input.h"
#include "rx/rx_state.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"
#include "tx/tx_state.h"

namespace {

using tavro::Station;

void ApplySettings(Station& st, uint8_t bits) {
  st.rx.AprsOnlyFilter = bits & 1 ? -1 : 0;
  st.rx.HfGateFilter = bits & 2 ? -1 : 0;
  st.settings.SpaceMode = bits & 4 ? -1 : 0;
  st.settings.MeteorScatterMode = bits & 8 ? -1 : 0;
  st.settings.TncType = bits & 16 ? -1 : 0;
  st.rx.MasterRelayTag = bits & 32 ? ",ZDIGI" : "";
  st.settings.SpecialMode = bits & 64 ? -1 : 0;
  st.settings.JunkFilter = bits & 128 ? -1 : 0;
  st.settings.GpsViaTnc = bits & 16 ? 99 : 0;
  st.core.PathLengthLimit = bits & 2 ? 0 : 39;
}

void Prepare(Station& st) {
  st.core.UtcStamp = "211015z";
  st.core.LocalStamp = "211015";
  st.core.Now = 36900;
  st.table.StationLine[0] = tavro::Fit("N0CALL    @211015z4000.00N/07600.00W/PHG5230", 80);
  st.settings.TncPresent = 0;  // a "*** CON" line would start the terminal, which waits for keys
}

// A table filled once with stations near each other; every input starts
// from a copy of it.
const tavro::StationTable& FullTable() {
  static const tavro::StationTable table = [] {
    tavro::test::TestStation ts;
    Prepare(ts.st);
    for (int i = 0; ts.st.table.StationCount < ts.st.table.StationCapacity - 1; ++i) {
      tavro::AddStation(ts.st, tavro::CallKey("D" + std::to_string(i)));
      tavro::SetMid(ts.st.table.StationLine[static_cast<size_t>(ts.st.core.CurrentSlot)], 19,
                    "4000.00N/07600.00W#PHG5130 {3200");
    }
    return ts.st.table;
  }();
  return table;
}

// The bytes as a TNC prints them, read by the receive step itself; a line
// left without its carriage return is ended by one more byte.
void RunThroughPort(tavro::test::TestStation& ts, const std::string& input) {
  Station& st = ts.st;
  tavro::test::FakeSerial& tnc = ts.fake.com[1];
  tnc.Open({});
  st.settings.TncPortName = "COM1:";
  tnc.Feed(input);
  for (size_t pass = 0; pass <= input.size() + 1; ++pass) {
    if (tnc.BytesWaiting() == 0) {
      if (st.core.TncRxBuffer.empty()) break;
      tnc.Feed("\r");
    }
    tavro::PollTncPort(st);
    st.core.Now += 3;
  }
  tnc.Read(tnc.BytesWaiting());
  tnc.written.clear();
}

void Run(Station& st, const std::string& input) {
  size_t start = 0;
  while (start <= input.size()) {
    size_t cr = input.find('\r', start);
    if (cr == std::string::npos) cr = input.size();
    std::string line = input.substr(start, cr - start);
    tavro::DropLeadingControls(line);
    tavro::ReceiveTncLine(st, line);
    st.core.Now += 3;
    start = cr + 1;
  }
}

// Brings a reused station back to a known state: fresh settings and
// receive state, and a copy of the given table.
void Reset(Station& st, const tavro::StationTable& table, uint8_t bits) {
  st.core = tavro::CoreState{};
  st.rx = tavro::RxState{};
  st.tx = tavro::TxState{};
  st.settings = tavro::Settings{};
  st.table = table;
  Prepare(st);
  ApplySettings(st, bits);
}

const tavro::StationTable& EmptyTable() {
  static const tavro::StationTable table = [] {
    tavro::StationTable t;
    t.Create();
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static tavro::test::TestStation fresh;
  static tavro::test::TestStation full;
  full.fake.platform.screen = nullptr;
  const uint8_t bits = data[0];
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  Reset(fresh.st, EmptyTable(), bits);
  RunThroughPort(fresh, input);
  Reset(full.st, FullTable(), bits);
  Run(full.st, input);
  return 0;
}
