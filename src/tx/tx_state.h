// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tavro {

// A port whose open failed: tried again with back-off until it opens.
struct PortRetry {
  bool failed = false;
  std::string why;
  double baud = 0;
  double next_try_s = 0;  // monotonic
  double delay_s = 1;     // doubles each failure, up to a minute
};

// The two serial channels, the TNC dialogue and the port settings.
struct TxState {
  // Port settings (flags -1 true, 0 false).
  double DeviceBaud = 4800;
  double DualBandMode = 0;
  double RainGaugeUnit = 0;
  int NmeaOutMode = 0;
  double DeviceTxRate = 540;
  std::string HfAlias = "ECHO";
  std::string VhfAlias;
  int ZipLanMode = 0;
  int FirstRunMarker = 0;  // set by the first-time set-up for the port opener
  int Qrt = 0;  // F6: no own transmissions
  std::string DestinationPrefix = "APRS";  // shown at the end of the configuration line

  // Path and the TNC dialogue.
  std::string PathSetting = " VIA WIDE,WIDE";
  std::string TncPathSet = " VIA WIDE,WIDE";
  std::string UnprotoCommand;
  double LastTncSendTime = 0;
  std::array<PortRetry, 5> PortRetries{};  // COM1..COM4 at 1..4
  std::string LinkFieldShown;   // the link field as the status line shows it
  int LinkKindShown = 0;        // LinkStatus kind last told on the status row

  // Schedule marks set when the ports open (seconds since midnight).
  double StatusDueTime = 0;
  double PositionDueTime = 0;
  int PendingPacketFlag = 0;
  std::string PendingPacketText = "?APRS?";
  double StatusPeriod = 300;
  double PositionPeriod = 30;
  double MaxPacketInterval = 1800;
  int UplinksEnabled = -1;
  int PositionFormat = 0;

  // Own reports and their formats.
  int GridFormat = 0;  // 0 off, -1 ">" locator form, 99 "[GG##gg]"
  std::string GridSquare = "      ";
  std::string LastPositionReport;
  double TempSymbolTime = 0;  // a temporary own symbol was set then; 0 none

  // A demo station: no packet ever leaves, whatever the switches say.
  int NeverTransmit = 0;

  // The schedule (seconds since midnight).
  double NextObjectTime = 0;
  int ObjectsPending = 0;
  std::string TransmitNow;  // "X": every report goes now
  double LastXmtCommandTime = 0;
  double LastDayTime = 0;
  int NewDaySeen = 0;  // a new day began; the midnight save has not been made
  double LastCqAnswerTime = -100;  // "Ping!" / "?CQ?" last answered

  // Meteor-scatter bursts.
  double MsDutyCycle = 10;
  int MsSector = 1;
};

}  // namespace tavro
