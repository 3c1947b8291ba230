/*
 * Plugs the GPS, weather and direction-finding operations into the station's hooks and menu
 * actions, so that the core can reach them through st.hooks and st.ui.Actions. The lambdas capture
 * nothing and work on the Station passed at each call. WireDevices has to run before any of these
 * hooks is used.
 */
#include "devices/wire.h"

#include "core/commit.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/df_unit.h"
#include "devices/gps_menus.h"
#include "devices/gps_reader.h"
#include "devices/hsp_switch.h"
#include "devices/nmea_decode.h"
#include "devices/nmea_out.h"
#include "devices/weather_menu.h"
#include "devices/weather_station.h"
#include "rx/rx_state.h"
#include "ui/ui_state.h"

namespace tavro {

namespace {

bool DecodeNmeaInPacket(Station& st) {
  RxState& rx = st.rx;
  if (CharAt(rx.Line, rx.PayloadStart + 1) != '$') return false;
  // True is returned below even if decoding fails: a "$" payload counts as handled, and only a
  // decoded one requests a commit.
  if (DecodeNmea(st, rx.Line, rx.PayloadStart, CallKey(rx.SourceCall))) {
    st.core.PrevLine = st.core.WorkLine;
    st.core.CommitRequest = -1;
  }
  return true;
}

void SendWaypoint(Station& st) {
  const int slot = st.core.CurrentSlot;
  // CurrentSlot may name no row; nothing is sent then.
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  NmeaOut(st, st.table.StationLine[static_cast<size_t>(slot)], st.devices.gps.WaypointOutput != 0);
}

void WireGps(Station& st) {
  Hooks& h = st.hooks;
  h.DecodeNmea = [](Station& s, const std::string& line, const std::string& call) {
    // Offset 0 because the sentence starts the line here, whereas a packet has its header in
    // front.
    return DecodeNmea(s, line, 0, call);
  };
  h.ReadGpsFix = [](Station& s) { ReadGpsFix(s); };
  h.DecodeNmeaPacket = [](Station& s) { return DecodeNmeaInPacket(s); };
  h.HspSwitch = [](Station& s) { HspTimer(s); };
  h.HspPortTimer = [](Station& s) { HspTimer(s); };
  h.SendWaypoint = [](Station& s) { SendWaypoint(s); };
  WireGpsMenus(st);
}

void WireWeather(Station& st) {
  st.hooks.ReadWeatherStation = [](Station& s) { ReadWeatherStation(s); };
  st.ui.Actions["WxMenu"] = [](Station& s) { WxMenu(s); };
}

void WireDf(Station& st) {
  Hooks& h = st.hooks;
  // Any mode other than 1 is passed on as 2.
  h.ReadDfUnit = [](Station& s, int mode, double poll_age) { ReadDfUnit(s, mode == 1 ? 1 : 2, poll_age); };
  h.DecodeDfLine = [](Station& s, const std::string& line) { return DecodeDfLine(s, line); };
  h.ExpireDfReport = [](Station& s) { ExpireDfReport(s); };
  st.ui.Actions["DfReport"] = [](Station& s) {
    // The report is entered in a copy of the own row; slot 0 and WorkLine must both be set before
    // CommitUpdate runs.
    std::string record = s.table.StationLine[0];
    EnterDfReport(s, record);
    s.core.CurrentSlot = 0;
    s.core.WorkLine = record;
    CommitUpdate(s);
  };
}

}  // namespace

void WireDevices(Station& st) {
  WireGps(st);
  WireWeather(st);
  WireDf(st);
}

}  // namespace tavro
