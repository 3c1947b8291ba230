/*
 * Decides whether an XMT answer may run, applies the FORMATS answers and sends the CQ.
 * LastXmtCommandTime carries the rate limit from one command to the next, and TransmitNow marks a
 * pass in which every report goes.
 */
#include "tx/xmt_commands.h"

#include <cmath>

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "rx/rx_state.h"
#include "tx/meteor_scatter.h"
#include "tx/own_reports.h"
#include "tx/query_reply.h"
#include "tx/schedule.h"
#include "tx/tnc_init.h"
#include "tx/tnc_path.h"
#include "tx/transmit_display.h"
#include "tx/transmit_packet.h"
#include "tx/tx_state.h"

namespace tavro {

int XmtWaitSeconds(const Station& st) {
  if (st.tx.LastXmtCommandTime == 0) return -1;  // cleared: no limit for the next command
  // After 3 s the result is 5. After 8 s it is 0, which StartXmtCommand still refuses; from 9 s on
  // it is -1. The absolute value lets a clock that restarted at midnight count as a long gap.
  const int d = static_cast<int>(std::fabs(st.core.Now - st.tx.LastXmtCommandTime));
  return d <= 8 ? 8 - d : -1;
}

bool StartXmtCommand(Station& st, const std::string& answer) {
  TxState& tx = st.tx;
  const int wait = XmtWaitSeconds(st);
  if (wait >= 0) {
    ShowNotice(st, " Transmitting too rapidly.  (Wait" + Str(wait) + " secs)...", 14);
    return false;
  }
  // The length test is needed because a search alone would also accept a run of letters such as
  // "BC". Clearing the time lets the operator answer again at once.
  if (answer.size() != 1 || Instr("ABCLSPOQRM", answer) == 0) {
    tx.LastXmtCommandTime = 0;
    return false;
  }
  if (answer == "A" && st.settings.SpaceMode) {
    tx.LastXmtCommandTime = 0;
    return false;
  }
  tx.TransmitNow = "X";
  // A message line leaves the time alone, so lines can be sent one by one.
  if (answer != "M") tx.LastXmtCommandTime = st.core.Now;
  return true;
}

void FormatsAnswer(Station& st, char answer) {
  TxState& tx = st.tx;
  Settings& s = st.settings;
  switch (answer) {
    case '3': tx.PositionFormat = 3; break;
    case 'C': tx.PositionFormat = -1; break;
    case 'D': tx.PositionFormat = 10; break;
    case 'G': tx.GridFormat = -1; break;
    case '[': tx.GridFormat = 99; break;
    case 'M': MeteorScatterSetup(st); break;
    case 'N':
      s.SpaceMode = s.MeteorScatterMode = 0;
      s.AutoSpaceMode = 0;
      tx.GridFormat = tx.PositionFormat = 0;
      break;
    case 'S':
      Toggle(s.SpaceMode);
      if (s.SpaceMode) st.rx.DigipeatSuccess = 0;
      if (!s.SpaceMode) s.AutoSpaceMode = 0;
      break;
    // An unknown answer returns here, so the TNC is set up again only after a listed one.
    default: return;
  }
  InitialiseTnc(st, 0);
}

void AsTransmitNow(Station& st, void (*step)(Station&)) {
  st.tx.TransmitNow = "X";
  step(st);
  st.tx.TransmitNow.clear();
}

void SendCq(Station& st) {
  // The path is set before the packet is written, and left alone when TransmitPacket would refuse
  // anyway.
  if (TransmitAllowed(st)) ChangePath(st);
  TransmitPacket(st, kSingleTx, "Ping! CQ");
}

}  // namespace tavro
