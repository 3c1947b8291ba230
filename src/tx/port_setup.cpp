/*
 * Asks which serial ports carry the TNC and an attached device, opens them, and keeps trying those
 * that fail. The dialog only fills in settings; OpenPorts must follow to act on them. Each failed
 * open is noted in a per-port retry record with its baud rate, reason and next try time, which
 * RetryFailedPorts uses to reopen the port without the dialog. The TNC is initialised only once
 * its port has not failed, either at the first opening or on a later try.
 */
#include "tx/port_setup.h"

#include <algorithm>
#include <cmath>

#include "console/prompts.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "platform/error.h"
#include "rx/view_buffer.h"
#include "tx/tnc_init.h"
#include "tx/tx_state.h"

namespace tavro {

bool PortsConflict(int tnc_port, int device_port) {
  // With ports 1 to 4, a product of 3 comes only from 1 and 3, and 8 only from 2 and 4. A TNC port
  // of 0 gives 0 and conflicts with no device.
  int product = tnc_port * device_port;
  return device_port == tnc_port || product == 3 || product == 8;
}

namespace {

void ClosePorts(Station& st) {
  for (int n = 1; n <= 4; ++n) {
    SerialChannel* channel = st.platform.com[static_cast<size_t>(n)];
    if (channel && channel->IsOpen()) channel->Close();
  }
}

void AskTncType(Station& st) {
  // Only the first letter counts, and an answer that matches no branch leaves TncType as it was.
  std::string type = UCase(Left(AskWithDefault(st, "Type of TNC  (AEA, Dual-Pico, KANTRONICS, PacComm, THD7, 700 or OTHER", "OTHER"), 1));
  if (type == "A") {
    st.settings.TncType = -1;
  } else if (type == "K") {
    st.settings.TncType = 3;
  } else if (type == "T" || type == "7") {
    st.settings.TncType = 4;
    // With the GPS behind the TNC, RatesQuestions returns without asking unless HspMode is on, so
    // the transmit rate is set here.
    st.settings.GpsViaTnc = -1;
    st.tx.DeviceTxRate = 60;
  } else if (type == "D") {
    st.settings.TncType = 9;
    ShowNotice(st, "U Must use alt-S-GPS-MODES-ESP now to set up ^E SWITCH", 14);
  } else if (type == "P") {
    st.settings.TncType = 8;
  }
}

// Step 2 of the dialog; the TNC port number chosen.
int AskTncPort(Station& st) {
  int port = IVal(AskWithDefault(st, "Enter TNC COM port (1,2,3,4 or 0 for none)", "1"));
  // An answer out of range means no TNC; the present and transmit flags then stay cleared by the
  // dialog.
  if (port < 0 || port > 4) port = 0;
  if (port == 0) return 0;
  st.settings.TncPresent = -1;
  st.settings.TransmitEnabled = -1;
  std::string baud = AskWithDefault(st, "TNC baudrate", NumText(st.settings.TncBaud));
  // Zero or unreadable input keeps the old rate.
  if (Val(baud) > 0) st.settings.TncBaud = Val(baud);
  if (UCase(Left(AskWithDefault(st, "Band HF or VHF", "VHF"), 1)) == "H") {
    st.settings.HfBand = -1;
    st.tx.PathSetting.clear();
  }
  AskTncType(st);
  std::string dual = UCase(Left(AskWithDefault(st, "Dual band KAM (K),  AEA PK-900/2232 (A) or Neither", "N"), 1));
  if (dual == "K") st.tx.DualBandMode = 1;
  if (dual == "A") st.tx.DualBandMode = 2;
  return port;
}

void AskWeatherStation(Station& st) {
  st.settings.WxStationKind = 1;
  st.tx.DeviceBaud = 2400;
  st.settings.DeviceRefreshRate = 15;
  std::string rain = Trim(AskWithDefault(st, "RainGuage in 100ths, 10ths, .2mm or none (100,10,.2 or 0)", ""));
  // Steps to the inch: 0.2 mm is 1/127 inch, as 25.4 / 0.2 = 127. An answer not listed counts as
  // no gauge.
  st.tx.RainGaugeUnit = rain == "100" ? 100 : rain == "10" ? 10 : rain == ".2" ? 127 : 0;
  if (UCase(Left(AskWithDefault(st, "Davis or Ultimeter", "U"), 1)) == "D") {
    bool barometer = UCase(Left(AskWithDefault(st, "With Barometer(Y/N)", "N"), 1)) == "Y";
    // These values must stay non-zero, because AnyDevice takes any non-zero kind as a device to
    // open.
    st.settings.WxStationKind = barometer ? -4 : -5;
  }
}

void AskDfUnit(Station& st) {
  st.settings.DfUnitKind = 1;
  st.tx.DeviceBaud = 2400;
  st.settings.DeviceRefreshRate = 10;
  st.tx.DeviceTxRate = 20;
  std::string kind = UCase(Left(AskWithDefault(st, "Doppler Systems (D), DFjr (J), or NOVADF", "N"), 1));
  // The baud rates set here become the default of the "Device baudrate" question that follows.
  if (kind == "D") st.settings.DfUnitKind = 99, st.tx.DeviceBaud = 300;
  if (kind == "J") st.settings.DfUnitKind = 98, st.tx.DeviceBaud = 4800;
}

// Step 3: the device port of a dual-port station; its number.
int AskDevicePort(Station& st) {
  // The name stays or returns to "NONE" on each path that ends without a device.
  st.settings.DevicePortName = "NONE";
  int port = IVal(AskWithDefault(st, "Which other COMM port will TAVRO use? (1,2,3,4 or 0)", "0"));
  if (port < 1 || port > 4) return 0;
  st.settings.DevicePortName = "COM" + NumText(port) + ":";
  std::string kind = UCase(Left(AskWithDefault(st, "Type of device on " + st.settings.DevicePortName + " (Df, Gps, Loran, OutGGA, WX)", ""), 1));
  if (kind == "W") {
    AskWeatherStation(st);
  } else if (kind == "D" || kind == "G" || kind == "L" || kind == "O") {
    // Must precede the baud question below, which offers the rate chosen for the unit.
    if (kind == "D") AskDfUnit(st);
    if (kind == "G" || kind == "L") st.settings.GpsOnDevicePort = -1, st.tx.DeviceTxRate = 180;
    if (kind == "O") st.tx.NmeaOutMode = -1, st.tx.DeviceTxRate = 20;
    std::string baud = AskWithDefault(st, "Device baudrate", NumText(st.tx.DeviceBaud));
    if (Val(baud) > 0) st.tx.DeviceBaud = Val(baud);
  } else {
    st.settings.DevicePortName = "NONE";
    return 0;
  }
  RatesQuestions(st);
  return port;
}

}  // namespace

void RatesQuestions(Station& st) {
  if (st.settings.GpsViaTnc != 0 && !st.settings.HspMode) return;
  std::string refresh = AskWithDefault(st, "Enter GPS/LORAN/WX/DF screen refresh rate in secs", NumText(st.settings.DeviceRefreshRate));
  st.settings.DeviceRefreshRate = Val(refresh);
  // A direction finder may refresh every second, other devices every 5 seconds at most.
  double floor = st.settings.DfUnitKind != 0 ? 1 : 5;
  st.settings.DeviceRefreshRate = std::max(st.settings.DeviceRefreshRate, floor);
  std::string tx_rate = AskWithDefault(st, "Enter transmit rate for GPS/WX/DF packets in secs", NumText(st.tx.DeviceTxRate));
  st.tx.DeviceTxRate = Val(tx_rate);
  st.tx.PositionDueTime = st.platform.clock->Now();
  // Half of the rate as typed, before the minimum of 10 below: 180 gives a period of 90, and 4
  // gives 2 although the rate then becomes 10.
  st.tx.PositionPeriod = std::trunc(std::clamp(st.tx.DeviceTxRate, 0.0, 1e6) / 2);  // the decay starts here
  st.tx.DeviceTxRate = std::max(st.tx.DeviceTxRate, 10.0);
}

void PortSetupDialog(Station& st) {
  for (;;) {
    // The ports are closed before their settings change, and a conflict comes back here, so the
    // TNC flags start from zero on each round.
    ClosePorts(st);
    st.settings.ModemMode = st.settings.TncPresent = st.settings.TransmitEnabled = 0;
    st.tx.NmeaOutMode = 0;
    bool dual = UCase(Left(AskWithDefault(st, "Operating Dual-ports, or Single-port", "S"), 1)) == "D";
    int tnc = AskTncPort(st);
    int device = dual ? AskDevicePort(st) : 0;
    // The device number is 0 for a single-port station, which skips the check.
    if (device != 0 && PortsConflict(tnc, device)) {
      ShowNotice(st, "*** PORT CONFLICT ***", 12);
      st.platform.speaker->Tone(700, 2);
      continue;
    }
    st.settings.TncPortName = "COM" + NumText(tnc) + ":";
    return;
  }
}

namespace {

SerialSettings SettingsAt(double baud) {
  SerialSettings s;
  s.baud = TruncToInt(baud);
  return s;  // no parity, 8 data bits, 1 stop bit, no handshake
}

// Longest wait in seconds between tries. Doubling from 1 the waits run 1, 2, 4, 8, 16, 32, 60 and
// then stay at 60.
constexpr double kLongestRetry = 60;

}  // namespace

void TellOpenFailure(Station& st, int n) {
  const PortRetry& retry = st.tx.PortRetries[static_cast<size_t>(n)];
  // Rounded up, so a wait of 0.3 s reads 1, and an overdue try reads 0 rather than a negative
  // number.
  const int wait = static_cast<int>(std::ceil(retry.next_try_s - st.platform.clock->Monotonic()));
  ShowOnStatusRow(st, 6, "COM" + NumText(n) + ": cannot open (retry in" + Str(std::max(wait, 0)) + " s): " + retry.why);
}

namespace {

// An open that fails is no error box: the port is noted and tried again.
bool TryOpen(Station& st, int n, SerialChannel* channel) {
  PortRetry& retry = st.tx.PortRetries[static_cast<size_t>(n)];
  try {
    channel->Open(SettingsAt(retry.baud));
    retry.failed = false;
    retry.delay_s = 1;
    return true;
  } catch (const PlatformError& e) {
    retry.failed = true;
    retry.why = e.what();
    // Measured on the monotonic clock, so setting the time of day does not disturb the wait. It
    // has to be set before TellOpenFailure, which shows the time left.
    retry.next_try_s = st.platform.clock->Monotonic() + retry.delay_s;
    retry.delay_s = std::min(retry.delay_s * 2, kLongestRetry);
    TellOpenFailure(st, n);
    return false;
  }
}

void OpenChannel(Station& st, const std::string& name, SerialChannel* channel, double baud) {
  if (!channel) return;
  if (!channel->IsConfigured()) {
    // Nothing to open: say how to name the port instead of a device error.
    std::string option = "--com" + NumText(PortNumber(name));
    ShowNotice(st, name + " is not set up: start tavro with " + option + " URI", 12);
    return;
  }
  PortRetry& retry = st.tx.PortRetries[static_cast<size_t>(PortNumber(name))];
  // A fresh record drops the failure and back-off of an earlier opening; the baud rate is kept in
  // it for later tries.
  retry = PortRetry{};
  retry.baud = baud;
  TryOpen(st, PortNumber(name), channel);
}

bool AnyDevice(const Station& st) {
  return st.settings.WxStationKind != 0 || st.settings.GpsOnDevicePort || st.settings.DfUnitKind != 0 ||
         st.tx.NmeaOutMode;
}

}  // namespace

void RetryFailedPorts(Station& st) {
  for (int n = 1; n <= 4; ++n) {
    PortRetry& retry = st.tx.PortRetries[static_cast<size_t>(n)];
    SerialChannel* channel = st.platform.com[static_cast<size_t>(n)];
    // Skips ports that did not fail, have no channel or are still waiting.
    if (!retry.failed || !channel || st.platform.clock->Monotonic() < retry.next_try_s) continue;
    if (!TryOpen(st, n, channel)) continue;
    ShowOnStatusRow(st, 6, "COM" + NumText(n) + ": " + channel->Describe() + " is open");
    // Makes up for the initialisation OpenPorts left out when the open failed; a device port needs
    // none.
    if (n == PortNumber(st.settings.TncPortName) && (st.settings.TncPresent || st.settings.ModemMode)) InitialiseTnc(st, 1);
  }
}

void OpenPorts(Station& st) {
  double now = st.platform.clock->Now();
  // With a refresh of 15 this is 10 s ago, so one full refresh interval ends 5 s from now.
  st.core.GpsPollTime = now - st.settings.DeviceRefreshRate + 5;
  st.tx.StatusDueTime = now + 8;
  st.tx.PositionDueTime = now + 2;
  if (st.settings.TncPresent || st.settings.ModemMode) {
    int port = PortNumber(st.settings.TncPortName);
    // Base + 4 of the port's UART, for the modem lines.
    static const int kControl[] = {0, 0x3FC, 0x2FC, 0x3EC, 0x2EC};
    st.settings.TncControlPort = kControl[port];
    OpenChannel(st, st.settings.TncPortName, TncChannel(st), st.settings.TncBaud);
    // A port that failed is set up when a later try opens it.
    if (!st.tx.PortRetries[static_cast<size_t>(port)].failed) InitialiseTnc(st, 1);
  }
  if (AnyDevice(st)) OpenChannel(st, st.settings.DevicePortName, DeviceChannel(st), st.tx.DeviceBaud);
}

}  // namespace tavro
