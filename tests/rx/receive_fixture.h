// A station on a fake platform receiving: lines go through the
// whole receive path (decode and commit) as the TNC would deliver them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/queued_rows.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/packet_input.h"
#include "rx/rx_state.h"
#include "station/receive_line.h"
#include "support/fake_platform.h"

namespace tavro::test {

class ReceiveTest : public ::testing::Test {
 protected:
  ReceiveTest() {
    st.core.UtcStamp = "211015z";
    st.core.LocalStamp = "211016";
    st.core.Now = 36900;
    st.core.TwoPages = 0;
    st.platform.screen->SetMode(9);
    st.platform.screen->SetTextRows(43);
    st.core.TextRows = 43;
    st.table.StationLine[0] = Fit("OWN-1     @211015z3900.00N/07700.00W/PHG5230", 80);
  }

  // One line through the receive path; the decode mark it leaves.
  std::string Receive(const std::string& line) {
    ReceiveTncLine(st, line);
    return st.rx.DecodeMark;
  }

  // A station at a known position, as if heard before.
  int Known(const std::string& call, const std::string& position_from_19) {
    AddStation(st, CallKey(call));
    const int slot = st.core.CurrentSlot;
    SetMid(st.table.StationLine[static_cast<size_t>(slot)], 19, position_from_19);
    return slot;
  }

  int SlotOf(const std::string& call) {
    const int saved = st.core.CurrentSlot;
    FindStation(st, CallKey(call));
    const int slot = st.core.CurrentSlot;
    st.core.CurrentSlot = saved;
    return slot;
  }

  std::string Row(int slot) const { return RTrim(st.table.StationLine[static_cast<size_t>(slot)]); }
  std::string Path(int slot) const { return st.table.StationPath[static_cast<size_t>(slot)]; }
  // The status row as the next frame paints it.
  std::string StatusRow() {
    PaintQueuedRows(st);
    return st.platform.screen->TextRow(st.core.TextRows);
  }

  TestStation ts;
  Station& st = ts.st;
  // The terminal took over the screen: its banner shows.
  bool TerminalStarted() const {
    const Screen& s = *st.platform.screen;
    for (int row = 1; row <= s.TextRows(); ++row)
      if (s.TextRow(row).find("TAVRO is suspended") != std::string::npos) return true;
    return false;
  }
};

}  // namespace tavro::test
