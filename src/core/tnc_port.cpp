/*
 * Finds the TNC and device channels by their configured names and sends commands at a pace the TNC
 * can follow. SendToTnc writes through WriteTnc, which drops the bytes when the port is missing or
 * closed, and then pauses.
 */
#include "core/tnc_port.h"

#include "core/ports.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

int PortNumber(std::string_view port_name) {
  std::string name = UCase(Trim(port_name));
  if (Left(name, 3) != "COM") return 0;
  int n = IVal(Mid(name, 4, 1));
  return n >= 1 && n <= 4 ? n : 0;
}

SerialChannel* TncChannel(Station& st) { return PortChannel(st, st.settings.TncPortName); }
SerialChannel* DeviceChannel(Station& st) { return PortChannel(st, st.settings.DevicePortName); }

double TncPauseSeconds(const Station& st, double seconds) {
  double wait = seconds;
  // At 1200 baud and a TncType of 8, 0.05 s becomes 0.05 * 8 * 2 = 0.8 s, before HfPauseFactor.
  // Longer requests get that factor alone.
  if (seconds <= 0.1) {
    if (st.settings.TncBaud <= 1200) {
      wait *= 8;
    } else if (st.settings.TncBaud == 2400) {
      wait *= 4;
    } else {
      wait *= 2;
    }
    if (st.settings.TncType >= 8) wait *= 2;
  }
  return wait * st.core.HfPauseFactor;
}

void TncPause(Station& st, double seconds) {
  SerialChannel* tnc = TncChannel(st);
  if (tnc && tnc->TakesCommandsAtOnce()) return;
  double wait = TncPauseSeconds(st, seconds);
  if (wait > 0) st.platform.host->Wait(wait);
}

void WriteTnc(Station& st, std::string_view bytes) {
  SerialChannel* tnc = TncChannel(st);
  if (tnc && tnc->IsOpen()) tnc->Write(bytes);
}

void SendToTnc(Station& st, std::string_view text) {
  WriteTnc(st, std::string(text) + "\r");
  TncPause(st, 0.05);
}

}  // namespace tavro
