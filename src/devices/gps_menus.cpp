/*
 * Turns menu letters into changes of the GPS settings and requests. Port sharing (HspMode) and the
 * GPS through the TNC (GpsViaTnc) depend on each other, so both are changed through helpers that
 * allow sharing only while GpsViaTnc is -1.
 */
#include "devices/gps_menus.h"

#include "core/screen_text.h"
#include "core/station.h"
#include "devices/device_state.h"
#include "devices/nmea_log.h"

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
  // Any result but -1 ends the sharing too: S pressed while HSP is on takes GpsViaTnc from -1 to 0
  // and clears HspMode with it.
  if (st.settings.GpsViaTnc != -1) st.settings.HspMode = 0;
}

}  // namespace

void GpsMenuAnswer(Station& st, char answer) {
  switch (answer) {
    case 'D': Toggle(st.settings.DgpsForward); break;
    case 'T': st.devices.gps.TimeSyncRequest = -1; break;
    case 'W': Toggle(st.devices.gps.WaypointOutput); break;
    default: break;
  }
}

void GpsModesAnswer(Station& st, char answer) {
  switch (answer) {
    case 'B': st.settings.GpsSentenceMode = 0; break;
    case 'G': st.settings.GpsSentenceMode = 7; break;
    case 'R': st.settings.GpsSentenceMode = -7; break;
    case 'H': SetSharing(st, -1); break;
    case 'E': SetSharing(st, -2); break;
    case 'S': SetGpsViaTnc(st, -1); break;
    case 'M': SetGpsViaTnc(st, 99); break;
    case 'N': ToggleNmeaLog(st); break;
    default: break;
  }
}

}  // namespace tavro
