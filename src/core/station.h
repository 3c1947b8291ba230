// The Station context: every table, setting and timer of one running
// station, and the platform it runs on. Operations are functions of it.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/station_table.h"
#include "devices/device_state.h"
#include "map/map_state.h"
#include "msg/msg_state.h"
#include "platform/platform.h"
#include "rx/rx_state.h"
#include "store/store_state.h"
#include "tavro_version.h"
#include "tx/tx_state.h"
#include "ui/ui_state.h"

namespace tavro {

// Loop, timer, clock-stamp, screen and error-trap state of the core.
struct CoreState {
  std::string VersionCode = kVersionCode;

  // Main loop and timers (seconds since midnight).
  double NextTickTime = 0;
  int DeferredSlot = -1;
  std::string DeferredLine;
  double DeferredSince = 0;
  int ExtraSlot = -1;
  std::string ExtraLine;
  int PrevSlot = -1;
  std::string PrevLine;
  int CommitRequest = 0;
  int CurrentSlot = -1;
  int HookedSlot = -1;
  int WxBrowseSlot = -1;
  int LinkSlotA = -1;
  int LinkSlotB = -1;
  int AlarmSlot = -1;
  int LastAlarmSlot = -1;
  std::string WorkLine = std::string(80, ' ');
  std::string KeyIn;
  double LastKeyTime = 0;
  double IdleSeconds = 0;
  double GpsPollTime = 0;
  double DevicePollTime = 0;
  double LanSyncTime = 0;
  double NetControlTime = 0;
  double LastRxTime = 0;
  long PacketCount = 0;
  int PositionChanged = 0;
  double PathLengthLimit = 39;  // a real number: the overflow rule takes 3 % at a time
  int IdCount = 0;
  int HfPauseFactor = 1;
  int Dozing = 0;
  int MapPageStale = 0;
  int NoHomePosition = 0;
  int LoadBackup = -1;
  double OwnLat = 0;  // the own position as last committed
  double OwnLon = 0;
  int MessageCapacity = 40;
  double ChannelLoadTime = 0;  // last channel-load measurement
  // Position history, rows 1..160 in use (shared with the history writer).
  std::vector<std::string> HistoryBuffer = std::vector<std::string>(161, std::string(80, ' '));
  int HistoryCount = 0;

  // Clock stamps rebuilt by UpdateClock.
  double Now = 0;
  int LocalHour = 0;
  std::string UtcStamp = "000000z";
  std::string LocalStamp = "000000";
  std::string StatusStamp = "000000 ";

  // Screen set-up.
  int ScreenMode = 9;
  int TextRows = 43;
  int AltTextRows = 25;
  int TwoPages = -1;
  int MousePresent = 0;
  double VerticalCentre = 175;
  double VerticalScale = 1;
  int RowHeight = 14;

  // Error trap.
  int LastError = 0;
  std::string TraceText;
  int ErrorsResumed = 0;
  std::string FileName;
  int ActiveProbe = 0;  // a start-up display probe (error_trap.h), 0 none

  std::mt19937 Random{12345};
};

// Calls from the core into subsystems built above it. An empty hook is a
// step whose subsystem is not there yet; the core skips it.
struct Hooks {
  std::function<void(Station&)> PollTncPort;
  std::function<void(Station&)> DispatchKey;
  std::function<void(Station&)> MouseToKey;
  std::function<void(Station&, int flags)> PlotStation;
  std::function<void(Station&)> RefreshListRow;
  std::function<void(Station&, const std::string& text, int colour)> ShowNotice;
  std::function<void(Station&)> ShowStatusRow;
  std::function<void(Station&, const std::string& text)> SendCw;
  std::function<void(Station&, int pattern)> Beep;
  std::function<std::string(Station&, const std::string& prompt, const std::string& fallback)> AskWithDefault;
  std::function<void(Station&)> DrawMap;
  // Weather on the map from the WX menu: "D" the WX DISPLAYS menu, "Z" the zones of NWSzones.txt.
  std::function<void(Station&, const std::string& choice)> WxMapDisplay;
  // Receive-side calls into later decoders and the display.
  // Weather fields of a report (nine blanks + the text from ":"); returns 12 on an alarm.
  std::function<int(Station&, const std::string& text)> DecodeWeatherText;
  // Replaces the position of PrevLine from the points table (latitude "4000", longitude "04000").
  std::function<void(Station&)> LookupPointPosition;
  // The alert line across the bottom of the map, in a colour.
  std::function<void(Station&, int colour)> DrawAlertLine;
  // The beacon list row StatusSlot changed (list kind " Bcn").
  std::function<void(Station&)> RefreshBeaconRow;
  // A new TrafficLines row: shown when the traffic page is up.
  std::function<void(Station&, const std::string& row)> ShowTrafficRow;
  // The newest MonitorLines row holds telemetry: refresh the telemetry page if shown.
  std::function<void(Station&)> RefreshTelemetryPage;
  // Vicinity placement of CurrentSlot near its first digipeater; true when placed.
  std::function<bool(Station&)> PlaceInVicinity;
  // A stored DX-cluster spot (70 characters) to be placed on the map.
  std::function<void(Station&, const std::string& spot)> PlaceDxSpot;
  // Reads the symbol names (SYSTEM\CHARS.SYS) at start-up.
  std::function<void(Station&)> LoadSymbolNames;

  // --- Start-up, in the order it calls them.
  std::function<void(Station&)> LoadDefaults;   // built-in values, command line, symbol names
  std::function<void(Station&)> LoadConfig;     // leaves LastError set when the file is missing
  std::function<void(Station&)> FirstRunSetup;  // the first-time dialog
  std::function<void(Station&)> LoadMapList;
  std::function<void(Station&)> LoadBackup;     // reads FileName ("BACKUP.BK")
  std::function<void(Station&)> CaptureCursorSprite;
  std::function<void(Station&)> OpenPorts;      // opens the ports and initialises the TNC
  // --- Main loop.
  // Decodes one NMEA sentence into WorkLine; true when it asks for a commit.
  std::function<bool(Station&, const std::string& line, const std::string& own_call)> DecodeNmea;
  // One read of the GPS on the device port (up to 3 s, until a complete fix).
  std::function<void(Station&)> ReadGpsFix;
  std::function<void(Station&)> HspSwitch;  // the single-port GPS/TNC switch
  // Reads the weather station into WorkLine.
  std::function<void(Station&)> ReadWeatherStation;
  // Reads the DF unit into WorkLine (mode 1 DSR bearing, 2 serial unit).
  std::function<void(Station&, int mode, double poll_age)> ReadDfUnit;
  // The weather display of the own station after a weather read.
  std::function<void(Station&)> ShowOwnWeather;
  // --- Housekeeping tick.
  std::function<void(Station&)> WriteBackup;  // to FileName
  std::function<void(Station&, int slot)> TransmitObject;  // a live object, by net control
  std::function<void(Station&)> CentreOnStation;  // CurrentSlot
  std::function<void(Station&)> TransmitDue;
  std::function<void(Station&)> ExpireDfReport;  // on the hourly tick
  std::function<void(Station&)> TransmitStatus;  // status display, pending packet, digipeat check
  std::function<void(Station&)> ShowLinkState;   // how a network TNC link stands, when it matters
  std::function<void(Station&)> AckRepeat;
  std::function<void(Station&)> AppendMonitorLog;
  std::function<void(Station&)> ShowChannelLoad;
  std::function<void(Station&)> SatelliteAuto;
  std::function<void(Station&)> MeteorScatterStep;
  // --- Commit of a station update.
  // Follows a tracked station; true when the map moved.
  std::function<bool(Station&, double lat, double lon)> FollowStation;
  // Plots row slot (flags 2: over the old symbol in colour 1); true when in view.
  std::function<bool(Station&, int slot, int flags)> PlotStationRow;
  std::function<void(Station&)> WriteHistory;  // HistoryBuffer is about to fill
  std::function<void(Station&)> SendWaypoint;  // CurrentSlot to the GPS
  // --- Station table.
  std::function<void(Station&)> ClearMessages;  // message and bulletin counts to 0
  // --- Backups: the message rows, as the backup writes them ('s' the own
  // outgoing lines 1..OutgoingCount, 't' the received messages
  // 1..ReceivedCount), and one such row read back (counted against the
  // message capacity, an outgoing line rescheduled within a minute).
  std::function<std::vector<std::string>(Station&, char tag)> BackupMessageRows;
  std::function<void(Station&, char tag, const std::string& text)> RestoreMessageRow;
  // --- End of the run, on FILE Quit, a quit request of the window or a
  // signal: RunQuitSequence (core/main_loop.h) calls these in this order.
  std::function<void(Station&)> SaveOnQuit;  // backups and logs
  std::function<void(Station&)> RestoreTnc;  // the TNC's restore commands
  // --- Receive dispatch: handlers of later decoders, in the packet's order.
  // Each returns true when it took the packet; empty or false: the packet
  // goes on down the dispatch (and ends as beacon text when nothing takes it).
  std::function<bool(Station&)> AnswerGeneralQuery;        // "?APRS?"
  std::function<bool(Station&)> AnswerWxQuery;             // "?WX?" while the own symbol is "_"
  std::function<bool(Station&)> AnswerCqPing;              // "Ping! " or "?CQ?"
  std::function<bool(Station&)> DecodeRawWeather;          // "!!", "$ULT" and "#" records in packets
  std::function<bool(Station&)> DecodeMessage;             // messages, acknowledgements, bulletins
  std::function<bool(Station&)> DecodeNmeaPacket;          // "$" sentences in packets
  std::function<bool(Station&)> DecodePositionlessWeather;  // "_" from a known station
  // Device lines sharing the TNC port, seen before any header parsing.
  std::function<bool(Station&, const std::string& line)> DecodeWxStationLine;  // "!!" records
  std::function<bool(Station&, const std::string& line)> DecodeDfLine;        // "%" bearings
  std::function<void(Station&, const std::string& line)> ConnectNotice;       // "*** CON..." lines
  std::function<void(Station&)> HspPortTimer;          // the TNC/GPS port-sharing timer
  std::function<void(Station&)> DrawLinkLine;          // LinkSlotA to LinkSlotB
  std::function<void(Station&)> RefreshWeatherWindow;  // CurrentSlot was decoded
  // The own packet came back digipeated in Space mode: next own position
  // and status one space-mode period from now.
  std::function<void(Station&)> ScheduleAfterDigipeat;
  // --- Transmission: steps of the schedule that belong to the message
  // sender. TransmitDue runs the pass (mode "" all, "B" bulletins, "M"
  // messages; transmit_now: everything waiting goes at once).
  std::function<void(Station&, const std::string& mode, bool transmit_now)> TransmitMessages;
  std::function<void(Station&)> RebaseMessageTimes;  // a new day: next times from midnight
  // A query asked for pending messages: each line due by its index + time.
  std::function<void(Station&, double time)> HurryMessages;
  // The 20-character status box at the top right (suppressed on full pages).
  std::function<void(Station&, const std::string& text, int colour)> ShowStatusBox;
  // --- Operator dialogs the transmit side's entries ask for.
  // The latitude and longitude dialog on an 18-character position text
  // (columns 19-36 of a station row), changed in place; false when given up.
  std::function<bool(Station&, std::string& position)> EnterPosition;
  // A line prompt with a default that also takes "N" for none (" or N? ").
  std::function<std::string(Station&, const std::string& prompt, const std::string& fallback)> AskWithDefaultOrN;
};

struct Station {
  explicit Station(Platform& p) : platform(p) {}
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  Platform& platform;
  CoreState core;
  Settings settings;
  StationTable table;
  RxState rx;
  MsgState msg;
  TxState tx;
  MapState map;
  DeviceState devices;
  StoreState store;
  UiState ui;
  Hooks hooks;
};

}  // namespace tavro
