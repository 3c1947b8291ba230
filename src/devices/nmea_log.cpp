#include "devices/nmea_log.h"

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "platform/error.h"

namespace tavro {

void ToggleNmeaLog(Station& st) {
  GpsState& g = st.devices.gps;
  if (g.NmeaLog) {
    ShowNotice(st, "CLOSING FILE " + g.NmeaLogName, 14);
    g.NmeaLog = 0;
    return;
  }
  const std::string date = st.platform.clock->Date();  // mm-dd-yyyy
  g.NmeaLogName = "LOGS\\NMEA" + Left(date, 2) + Mid(date, 4, 2) + ".LOG";
  ShowNotice(st, "OPENING NMEA FILE: " + g.NmeaLogName, 14);
  try {
    if (st.platform.files && !st.platform.files->Exists("LOGS")) st.platform.files->MakeDir("LOGS");
  } catch (const PlatformError&) {
  }
  g.NmeaLog = -1;
}

void LogNmea(Station& st, const std::string& text) {
  GpsState& g = st.devices.gps;
  if (!g.NmeaLog || !st.platform.files) return;
  try {
    st.platform.files->Append(g.NmeaLogName, text + "\r\n");
  } catch (const PlatformError&) {
    g.NmeaLog = 0;
    ShowNotice(st, "CLOSING FILE " + g.NmeaLogName, 12);
  }
}

}  // namespace tavro
