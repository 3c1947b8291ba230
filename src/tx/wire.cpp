/*
 * Connects this folder to the rest of the station: WireTx stores its functions in the hook table
 * and the action map, so callers reach them through the Station. Apart from
 * RegisterTransmitActions, nothing is run here.
 */
#include "tx/wire.h"

#include "core/station.h"
#include "core/text.h"
#include "tx/link_state.h"
#include "tx/meteor_scatter.h"
#include "tx/own_data_entry.h"
#include "tx/port_setup.h"
#include "tx/query_reply.h"
#include "tx/schedule.h"
#include "tx/terminal_mode.h"
#include "tx/tnc_init.h"
#include "tx/transmit_display.h"
#include "tx/xmt_commands.h"
#include "ui/ui_state.h"

namespace tavro {

void WireTx(Station& st) {
  Hooks& h = st.hooks;
  h.OpenPorts = OpenPorts;
  h.ShowLinkState = ShowLinkState;
  // The hook passes only a line, so the "T" that TerminalMode also takes is fixed here.
  h.ConnectNotice = [](Station& s, const std::string& line) { TerminalMode(s, "T", line); };
  h.RestoreTnc = RestoreTnc;
  h.TransmitDue = TransmitDue;
  h.TransmitStatus = ShowTransmitStatus;
  h.TransmitObject = TransmitObjectNow;
  h.SatelliteAuto = SatelliteAuto;
  h.MeteorScatterStep = MeteorScatterStep;
  h.ScheduleAfterDigipeat = ScheduleAfterDigipeat;
  h.AnswerGeneralQuery = AnswerGeneralQuery;
  h.AnswerWxQuery = AnswerWxQuery;
  h.AnswerCqPing = AnswerCqPing;
  RegisterTransmitActions(st);
  // Filled after RegisterTransmitActions, so these entries replace any it made under the same
  // names.
  auto& a = st.ui.Actions;
  // INPUT "S" (Save-pos) and "U" (Up-pos) share the name; the key tells them apart.
  a["OwnPositionFromCursor"] = [](Station& s) { OwnPositionFromCursor(s, Left(s.core.LastKey, 1) == "U" ? '+' : '*'); };
  a["MyPosition"] = EnterOwnPosition;
  a["MyHeading"] = EnterVehicleHeading;
  a["MyIo"] = EnterIo;
}

}  // namespace tavro
