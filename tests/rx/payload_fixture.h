// A station whose decoder state is set up for one received line the way
// the packet dispatcher leaves it before calling a payload decoder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/rx_state.h"
#include "support/fake_platform.h"

namespace tavro::test {

class PayloadTest : public ::testing::Test {
 protected:
  PayloadTest() {
    st.core.UtcStamp = "211015z";
    st.core.LocalStamp = "211016";
    st.table.StationLine[0] = Fit("OWN-1     @211015z0000.00N/00000.00W/PHG5230", 80);
  }

  // Splits the header of a "SRC>DEST,PATH:payload" line and finds or adds
  // the sender's row.
  void Receive(const std::string& line) {
    RxState& rx = st.rx;
    rx.Line = line;
    rx.SourceEnd = Instr(line, ">") - 1;
    rx.PayloadStart = Instr(line, ":", 7);
    rx.SourceCall = CallKey(Left(line, rx.SourceEnd));
    int end = rx.SourceEnd + 2;
    while (end < rx.PayloadStart && end < rx.SourceEnd + 8 && CharAt(line, end) >= '0') ++end;
    rx.DestCall = Fit(Mid(line, rx.SourceEnd + 2, end - rx.SourceEnd - 2), 9);
    rx.CqPathPos = RTrim(rx.DestCall) == "CQ" ? Instr(line, "*,", rx.SourceEnd) : 0;
    rx.DataType = CharAt(line, rx.PayloadStart + 1);
    rx.DecodeMark = "OK-";
    rx.StatusChanged = -1;
    rx.ObjectFlag = rx.ObjectKilled = 0;
    rx.MicEVariant.clear();
    rx.MicETelemetry.clear();
    rx.MicEStatus.clear();
    st.core.CommitRequest = 0;
    st.core.PrevLine.clear();
    FindStation(st, rx.SourceCall);
    if (st.core.CurrentSlot < 0) AddStation(st, rx.SourceCall);
  }

  // The destination characters a Mic-E decoder is handed.
  std::string Destination6() const { return Mid(st.rx.Line, st.rx.SourceEnd + 2, 6); }

  int SlotOf(const std::string& call) {
    int saved = st.core.CurrentSlot;
    FindStation(st, CallKey(call));
    int slot = st.core.CurrentSlot;
    st.core.CurrentSlot = saved;
    return slot;
  }

  const std::string& Row(int slot) { return st.table.StationLine[static_cast<size_t>(slot)]; }

  TestStation ts;
  Station& st = ts.st;
};

}  // namespace tavro::test
