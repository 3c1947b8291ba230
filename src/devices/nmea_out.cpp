/*
 * Writes station rows back out as NMEA sentences, cutting the fields from the same fixed columns
 * the decoder fills. SendWaypoint checks the slot and hands the row to NmeaOut, which sends either
 * a waypoint to the TNC port or a GGA and VTG pair to the device port; SendNmea adds the frame and
 * checksum. An absent or closed port drops the sentence without notice.
 */
#include "devices/nmea_out.h"

#include "core/ports.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/nmea_decode.h"
#include "platform/serial.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

constexpr double kVtgPause = 0.2;

bool Usable(SerialChannel* channel) { return channel && channel->IsOpen(); }

std::string AltitudeOf(const std::string& row) {
  // The search starts behind the fixed columns; without an altitude the GGA field stays empty.
  const int at = Instr(row, "/A=", 45);
  return at > 0 ? Mid(row, at + 3, 6) : std::string();
}

std::string Seconds(Station& st) {
  const int s = static_cast<int>(st.platform.clock->Now()) % 60;
  return Digits(s, 2);
}

}  // namespace

void SendNmea(std::string_view body, SerialChannel* channel) {
  if (!Usable(channel)) return;
  std::string out = "$";
  out += body;
  out += "*" + NmeaChecksum(body) + "\r\n";
  channel->Write(out);
}

void NmeaOut(Station& st, const std::string& row, bool waypoint) {
  if (Mid(row, 19, 7) == "0000.00" || Instr(row, "vicinity") > 0) return;
  const std::string lat = Mid(row, 19, 7) + "," + Mid(row, 26, 1) + ",";
  const std::string lon = Mid(row, 28, 8) + "," + Mid(row, 36, 1) + ",";
  SerialChannel* tnc = PortChannel(st, st.settings.TncPortName);
  if (waypoint && Usable(tnc)) {
    // The waypoint name is the last six characters of the call: "ABCDEF-12" becomes "DEF-12".
    SendNmea("GPWPL," + lat + lon + RTrim(Right(RTrim(Left(row, 9)), 6)), tnc);
    return;
  }
  if (!st.tx.NmeaOutMode) return;
  SerialChannel* device = PortChannel(st, st.settings.DevicePortName);
  const std::string time = Mid(st.core.UtcStamp, 3, 4) + Seconds(st);
  SendNmea("GPGGA," + time + "," + lat + lon + "4,,," + AltitudeOf(row) + ",F,,,,", device);
  // Course and speed count as present only when slashes stand at columns 41 and 45, as in
  // "084/022/"; otherwise the GGA goes out alone.
  if (CharAt(row, 41) != '/' || CharAt(row, 45) != '/') return;
  st.platform.host->Wait(kVtgPause);
  SendNmea("GPVTG," + Mid(row, 38, 3) + ",T,,M," + Mid(row, 42, 3) + ",N,,K", device);
}

void SendWaypoint(Station& st, int slot) {
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  NmeaOut(st, st.table.StationLine[static_cast<size_t>(slot)], st.devices.gps.WaypointOutput != 0);
}

}  // namespace tavro
