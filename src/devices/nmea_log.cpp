/*
 * Keeps a switchable log of GPS sentences. ToggleNmeaLog picks the file name and sets the flag;
 * LogNmea then appends to that name line by line, with no file handle kept here between calls,
 * until the log is toggled off or a write fails.
 */
#include "devices/nmea_log.h"

#include "core/clock_stamps.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "platform/error.h"

namespace tavro {

std::string NmeaLogName(Station& st) {
  UpdateClock(st);
  const std::string& stamp = st.core.LocalStamp;  // ddhhmm
  return "LOGS\\NMEA" + Mid(stamp, 3, 4) + "." + Left(stamp, 2);
}

void ToggleNmeaLog(Station& st) {
  GpsState& g = st.devices.gps;
  if (g.NmeaLog) {
    ShowNotice(st, "CLOSING FILE " + g.NmeaLogName, 14);
    g.NmeaLog = 0;
    return;
  }
  g.NmeaLogName = NmeaLogName(st);
  ShowNotice(st, "OPENING NMEA FILE: " + g.NmeaLogName, 14);
  try {
    // A folder that cannot be made is passed over here; the first failing append then closes the
    // log.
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
