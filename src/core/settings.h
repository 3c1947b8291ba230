// Program-wide settings shared by several subsystems (the configuration file
// reads and writes them). Settings used by one subsystem only live in that
// subsystem's state.
#pragma once

#include <string>

namespace tavro {

// Switches a flag between -1 (on) and 0 (off); the new value.
template <typename Flag>
Flag Toggle(Flag& flag) {
  return flag = flag ? Flag(0) : Flag(-1);
}

struct Settings {
  // Flags are -1 true, 0 false.
  int TncPresent = 0;
  int ModemMode = 0;
  std::string Port1Device = "TNC";
  int GpsOnDevicePort = 0;
  int HspMode = 0;
  int GpsOff = 0;
  int WxStationKind = 0;  // 0 none
  int DfUnitKind = 0;     // 0 none
  int DfSinglePortMode = 0;
  int TncControlPort = 0;
  double DeviceRefreshRate = 30;
  std::string LanBackupMode = " ";
  std::string LanPath;
  double LanInterval = 600;
  int ScreenSaverEnabled = 0;
  int NetControl = 0;
  double NetControlInterval = 600;
  int NoMapAtStart = 0;
  int IgnoreUnplotted = 0;
  int PosFilter = 0;
  int LogWxAll = 0;
  int PrintMode = 0;
  double TimeZone = -5;
  int DstFlag = 0;
  double RadarRange = 0;
  int RadarMode = 0;  // 0 new stations only, 1 radar-flagged ("R") only, 2 all
  int GpsOutAll = 0;
  int HfBand = 0;
  int TransmitEnabled = 0;
  int MeteorScatterMode = 0;
  int SpaceMode = 0;   // FORMATS "Space": satellite operation
  int CwAnnounce = 0;  // new stations, grid squares and beacons announced in Morse
  // Further settings kept in the configuration file.
  double GpsStreets = 0;
  double AutoSpaceMode = 0;
  double DgpsForward = 0;
  int ClockIsUtc = 0;
  int BeepsOff = 0;
  double CwSpeed = 20;
  int LogEnabled = 0;
  double FrequencyMark = 0;
  double RedrawPeriod = 0;
  double MagVar = 0;
  double GroundElevation = 0;
  double WxAlarmLimits[6] = {999, -99, 99, 999, 0, 1024};
  int OperatorLock = 0;
  int RedrawEnabled = 0;
  double PlotSetting = 9;
  int DeadReckoning = -1;
  int JunkFilter = 0;
  int DualPortSend = 0;
  double GpsSentenceMode = 0;
  double MonitorDisplayFlags = 0;
  std::string OwnerText = "xx\\Name:  Your name\\Addr:  Your addr\\City:  Your city state zip\\Phone: Your phone\\";
  std::string BulletinGroups;
  std::string MsgGroups = "ALL, CQ, QST, DOS";
  double MapListSetting = 0;
  double NoticeRow = 15;
  double NoticeCol = 0;
  std::string SpecialCalls = "RS0ISS,ARISS,PCSAT,ECHO";
  std::string TextSetting37;
  int MidnightSave = 0;
  // The ports and the TNC, read below the transmit side too.
  std::string TncPortName = "COM1:";
  std::string DevicePortName = "NONE";
  double TncBaud = 9600;
  double TncType = 0;
  double GpsViaTnc = 0;
  // Private nets: only their traffic passes the receive filters.
  int SpecialMode = 0;
  std::string AltNetAddress;
  int GameMode = 0;
  int WaypointsFilter = 0;  // FILTERS WayPTS
};

}  // namespace tavro
