#include "devices/gps_menus.h"

#include "core/screen_text.h"
#include "core/station.h"
#include "devices/device_state.h"
#include "devices/nmea_log.h"
#include "ui/ui_state.h"

namespace tavro {

namespace {

// HSP and ESP share the port; choosing the one in use again turns it off.
void SetSharing(Station& st, int mode) {
  if (st.settings.HspMode == mode) {
    st.settings.HspMode = 0;
    st.settings.GpsViaTnc = 0;
    return;
  }
  st.settings.HspMode = mode;
  st.settings.GpsViaTnc = -1;
}

void SetGpsViaTnc(Station& st, double value) {
  st.settings.GpsViaTnc = st.settings.GpsViaTnc == value ? 0 : value;
  if (st.settings.GpsViaTnc != -1) st.settings.HspMode = 0;
}

}  // namespace

void WireGpsMenus(Station& st) {
  auto& a = st.ui.Actions;
  a["GPS D"] = [](Station& s) { Toggle(s.settings.DgpsForward); };
  a["GPS T"] = [](Station& s) { s.devices.gps.TimeSyncRequest = -1; };
  a["GPS W"] = [](Station& s) { Toggle(s.devices.gps.WaypointOutput); };
  a["GPS MODES B"] = [](Station& s) { s.settings.GpsSentenceMode = 0; };
  a["GPS MODES G"] = [](Station& s) { s.settings.GpsSentenceMode = 7; };
  a["GPS MODES R"] = [](Station& s) { s.settings.GpsSentenceMode = -7; };
  a["GPS MODES H"] = [](Station& s) { SetSharing(s, -1); };
  a["GPS MODES E"] = [](Station& s) { SetSharing(s, -2); };
  a["GPS MODES S"] = [](Station& s) { SetGpsViaTnc(s, -1); };
  a["GPS MODES M"] = [](Station& s) { SetGpsViaTnc(s, 99); };
  a["GPS MODES N"] = [](Station& s) { ToggleNmeaLog(s); };
}

}  // namespace tavro
