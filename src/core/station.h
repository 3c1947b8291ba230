// The Station context: every table, setting and timer of one running
// station, and the platform it runs on. Operations are functions of it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/station_table.h"
#include "core/tnc_line_buffer.h"
#include "platform/platform.h"
#include "tavro_version.h"

namespace tavro {

// Each folder keeps its own state; a source reaches one only by including
// that folder's header, so the folder edges hold for data as for calls.
struct RxState;
struct MsgState;
struct TxState;
struct MapState;
struct DeviceState;
struct StoreState;
struct UiState;
struct ConsoleState;
struct WebState;

// The states a Station refers to, owned by whoever makes the station.
struct StationStates {
  RxState& rx;
  MsgState& msg;
  TxState& tx;
  MapState& map;
  DeviceState& devices;
  StoreState& store;
  UiState& ui;
  ConsoleState& console;
  WebState& web;
};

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
  std::string LastKey;
  std::string QueuedKey;
  std::string PageAnswer;   // the last answer of a list page's menu
  // What the screen shows ("OTHR", " MP" the map, "POS", "LSL", ...).
  std::string DisplayMode = "OTHR";
  int NoticeRows = 1;  // rows of the top line's notice field the last notice used
  int StatusPageStart = 0;  // first row of the latest-status page
  int CwBusy = 0;
  // A GPS fix (DeferredSlot) waits for its VTG.
  int FixWaitingForVtg = 0;
  // Bytes from the TNC not yet taken as a line.
  TncLineBuffer TncRxBuffer;
  double TncRxLastByte = 0;  // monotonic seconds when TncRxBuffer last grew
  long TncDroppedShown = 0;  // dropped lines the operator was last told of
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
  long HeardPacketCount = 0;    // packets heard since then (lines with a header)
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

// The folders' states are reached as st.rx, st.msg, ... through the base.
struct Station : StationStates {
  Station(Platform& p, const StationStates& s) : StationStates(s), platform(p) {}
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  Platform& platform;
  CoreState core;
  Settings settings;
  StationTable table;
};

}  // namespace tavro
