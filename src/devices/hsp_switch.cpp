/*
 * Shares one serial port between TNC and GPS by turns. HspTimer measures the time since the last
 * switch and calls SwitchHsp: the TNC keeps the port for DeviceRefreshRate, the GPS for about two
 * seconds. TncDtrOn tells whose turn it is, and the decoder hands the port back sooner when it
 * files a complete fix.
 */
#include "devices/hsp_switch.h"

#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "devices/device_state.h"
#include "platform/serial.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

constexpr double kGpsWindow = 2;
constexpr double kSettle = 0.1;

SerialChannel* Tnc(Station& st) { return PortChannel(st, st.settings.TncPortName); }

}  // namespace

void SwitchHsp(Station& st, bool to_gps) {
  SerialChannel* tnc = Tnc(st);
  GpsState& g = st.devices.gps;
  if (!tnc || !tnc->IsOpen()) return;
  if (to_gps) {
    if (st.settings.HspMode == -2) tnc->Write("\x05");
    else tnc->SetModemControl(false, true);
    st.rx.TncDtrOn = 0;
    g.HspSwitchTime = st.core.Now;
    ShowNotice(st, "Toggling for NMEA...", 10);
    return;
  }
  tnc->SetModemControl(true, true);
  st.rx.TncDtrOn = -1;
  ShowNotice(st, "HSP returned to TNC...", 12);
  g.HspSwitchTime = st.core.Now;
  st.platform.host->Wait(kSettle);
  const int waiting = WaitingBytes(tnc);
  // What came in before the TNC had the port back is thrown away, so that it is not read as TNC
  // output.
  if (waiting > 0) tnc->Read(waiting);
}

void HspTimer(Station& st) {
  if (!st.settings.HspMode || st.settings.GpsOff) return;
  GpsState& g = st.devices.gps;
  const double since = st.core.Now - g.HspSwitchTime;
  if (st.rx.TncDtrOn) {
    if (since <= st.settings.DeviceRefreshRate) return;
    // VIEW restarts the wait, so a full refresh period passes before the GPS gets its turn.
    if (st.core.DisplayMode == "VIEW") {
      g.HspSwitchTime = st.core.Now;
      return;
    }
    SwitchHsp(st, true);
    return;
  }
  if (since > kGpsWindow) {
    SwitchHsp(st, false);
    ShowNotice(st, "HSP PORT TIME OUT...", 14);
  }
}

}  // namespace tavro
