// A station with a TNC on COM1 (a fake port that keeps what is written),
// transmitting, at a known own position.
#pragma once

#include <string>

#include "core/station.h"
#include "core/text.h"
#include "support/fake_platform.h"
#include "tx/tx_state.h"

namespace tavro::test {

struct TxStation : TestStation {
  TxStation() {
    st.settings.TncPresent = -1;
    st.settings.TransmitEnabled = -1;
    st.settings.TncPortName = "COM1:";
    st.tx.UnprotoCommand = "UN APZtst";
    st.settings.TncBaud = 9600;
    st.settings.BeepsOff = -1;
    st.table.StationLine[0] = Fit("N0CALL-7  @000000z3858.80N/07629.00W-PHG5230/home", 80);
    st.table.StatusLines[0] = Fit("N0CALL-7  000000 >000000zOn the air", 80);
    st.core.UtcStamp = "231200z";
    st.core.LocalStamp = "230700";
    tnc().Open({});
  }
  FakeSerial& tnc() { return fake.com[1]; }
  // What was written since the last call.
  std::string Written() {
    std::string w = tnc().written;
    tnc().written.clear();
    return w;
  }
  void SetNow(double t) {
    fake.clock.SetLocal(2026, 12, 23, t);
    st.core.Now = t;
  }
};

// How often part stands in text.
inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace tavro::test
