// State of this subsystem, owned by the Station context. Data only: this
// header is included by core/station.h and must not include other folders.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct RxState {
  // --- Payload decoders: the line being decoded (set by the dispatcher,
  // rewritten by the decoders). Positions are 1-based columns of Line.
  std::string Line;                          // cleaned monitored line
  int PayloadStart = 0;                      // the ":" that ends the header
  int SourceEnd = 0;                         // s: length of the source call
  std::string SourceCall = std::string(9, ' ');
  std::string DestCall = std::string(9, ' ');
  char DataType = ' ';
  std::string DecodeMark;
  int CqPathPos = 0;       // "*," of a CQ destination's path, 0 when none
  int StatusChanged = 0;   // -1: the packet's text goes to StoreBeacon
  int ObjectFlag = 0;      // -1: the packet was an object or item
  int ObjectKilled = 0;    // -1: the object's marker was "_"
  std::string MicEVariant;     // "" when the packet is not Mic-E
  std::string MicETelemetry;   // "T#MIC,..." or ""
  std::string MicEStatus;      // tagged status text or ""
  int AprsOnlyFilter = 0;      // FILTERS "Other/APRS"
  // Receive settings kept in the configuration file.
  int HfGateFilter = 0;        // FILTERS "HFgate"
  std::string MasterRelayTag;  // empty: no relay
  int VicinityOff = 0;         // OTHER "Vcnty"

  // DX-cluster spots: rows 1..9 a ring, row 0 the own resource line.
  std::vector<std::string> ResourceLines = std::vector<std::string>(10, std::string(70, ' '));
  int ResourceIndex = 0;
  std::string OwnResourceLine;

  // Traffic between other stations and DX-cluster mail, rows 1..40.
  std::vector<std::string> TrafficLines = std::vector<std::string>(41, std::string(80, ' '));
  int TrafficIndex = 0;
};

}  // namespace tavro
