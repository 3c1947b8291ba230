/*
 * Reads the GPS on the device port for one fix. BeginGpsFix must come first: it clears the flags
 * and the framer left by the last read and returns the end time, which is then passed to
 * NextGpsSentence until that gives nothing. Each line goes to TakeGpsSentence, whose decoding can
 * set FixComplete and so end the read early.
 */
#include "devices/gps_reader.h"

#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "devices/device_state.h"
#include "devices/line_framer.h"
#include "devices/nmea_decode.h"
#include "platform/serial.h"

namespace tavro {

namespace {

constexpr double kFixWindow = 3;
constexpr double kLineSlice = 0.05;

// The next line of the port, waiting for it until the clock passes end.
std::string NextLine(Station& st, SerialChannel* port, double end) {
  LineFramer& f = st.devices.gps.framer;
  for (;;) {
    const int waiting = WaitingBytes(port);
    if (waiting > 0) {
      // One byte at a time: what follows the line stays on the port.
      if (auto line = FeedLine(f, port->Read(1))) return *line;
      continue;
    }
    // The clock is looked at only when no byte waits. On time out the result is an empty line,
    // which TakeGpsSentence turns down for lack of a "$".
    if (st.platform.clock->Monotonic() >= end) return {};
    st.platform.host->Wait(kLineSlice);
  }
}

}  // namespace

bool TakeGpsSentence(Station& st, std::string line) {
  if (!line.empty() && static_cast<unsigned char>(line[0]) < 32) line = Mid(line, 2);
  if (Left(line, 1) != "$") return false;
  st.core.Now = st.platform.clock->Now();
  st.core.CurrentSlot = 0;
  return DecodeNmea(st, line, 0, Left(st.table.StationLine[0], 9));
}

double BeginGpsFix(Station& st) {
  GpsState& g = st.devices.gps;
  ShowNotice(st, "Getting NMEA fix... ", 10);
  g.FixComplete = 0;
  // A hold left set would make the decoder pass over new GGA and GLL sentences.
  st.core.FixWaitingForVtg = 0;
  ResetFramer(g.framer);
  return st.platform.clock->Monotonic() + kFixWindow;
}

std::optional<std::string> NextGpsSentence(Station& st, double end) {
  if (st.devices.gps.FixComplete || st.platform.clock->Monotonic() >= end) return std::nullopt;
  return NextLine(st, PortChannel(st, st.settings.DevicePortName), end);
}

}  // namespace tavro
