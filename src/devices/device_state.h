// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tavro {

// Bytes of a serial device gathered into lines ended by CR or LF.
struct LineFramer {
  static constexpr size_t kMaxLine = 255;  // longer runs are noise: dropped
  std::string partial;
  int dropping = 0;  // -1 while the rest of an over-long run is skipped
};

// The GPS: the settings of the GPS menus and the fix being read.
struct GpsState {
  int NmeaLog = 0;              // "NMEAlog": processed sentences logged
  std::string NmeaLogName;      // the open log's file name
  int TimeSyncRequest = 0;      // "Timesync": set the clock from the next GPS time
  int WaypointInput = 0;        // MODES "WayPTS": accept "WPL" sentences
  int WaypointOutput = -1;      // GPS "Waypoints": stations out as GPWPL
  int FixComplete = 0;          // a complete fix was read in this poll
  double LastGoodFixTime = 0;   // for the port-sharing timer
  double HspSwitchTime = 0;     // when the shared port last changed over
  LineFramer framer;            // the device port's bytes between reads
};

// Rain history of the attached weather station (counts in hundredths).
struct WeatherStationState {
  double GustAverage = 0;
  double SmoothedWind = 0;
  std::string LastWxText;
  int LastRainCount = 0;
  std::array<int, 8> RainHourRing{0, 0, 0, 0, 0, 0, 0, 9};     // [7]: previous slot, 9 not started
  std::array<int, 27> RainDayRing{};                           // [26]: previous hour
  LineFramer framer;
};

struct DfState {
  double DfReportTime = 0;   // when the manual DF report was made (0 none)
  int DfPending = 0;         // a single-port bearing still to be read
  int DfFixCount = 0;        // running number of DF fixes filed as stations
  LineFramer framer;
};

struct DeviceState {
  GpsState gps;
  WeatherStationState wx;
  DfState df;
};

}  // namespace tavro
