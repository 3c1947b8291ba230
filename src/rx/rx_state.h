// State of this folder, owned by the whole station and reached through the
// Station context. Data only.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct RxState {
  int OwnDigipeatHeard = 0;  // this line: the own packet came back digipeated in Space mode
  // --- Payload decoders: the line being decoded (set by the dispatcher,
  // rewritten by the decoders). Positions are 1-based columns of Line.
  std::string Line;                          // cleaned monitored line
  std::string Rewrite;                       // spare buffer a decoder builds a new Line in
  std::string Heard;                         // spare buffer a line handed in as text is received in
  int PayloadStart = 0;                      // the ":" that ends the header
  int SourceEnd = 0;                         // s: length of the source call
  std::string SourceCall = std::string(9, ' ');
  // The station that was heard: the source of the line as received, the
  // relaying station when a "}" packet was unwrapped (SourceCall is then the
  // inner header's, which the relay may have written as it liked).
  std::string HeardCall = std::string(9, ' ');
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
  int MicEEmergency = 0;       // -1: message code 7, flagged once the row is found
  int AprsOnlyFilter = 0;      // FILTERS "Other/APRS"
  // Receive settings kept in the configuration file.
  int HfGateFilter = 0;        // FILTERS "HFgate"
  std::string MasterRelayTag;  // empty: no relay
  double SatelliteHeardTime = 0;  // a space station of SpecialCalls was last heard
  // SpecialCalls as last split (asked of every packet): its text, and its
  // calls trimmed and upper-cased.
  bool SpecialCallsSplit = false;
  std::string SpecialCallsText;
  std::vector<std::string> SpecialCallKeys;
  int VicinityOff = 0;         // OTHER "Vcnty"

  // --- Packet input and header parsing.
  // The ring of the last raw lines (slots 0..12) and the slot filled next.
  std::vector<std::string> RecentPackets = std::vector<std::string>(13);
  int RecentIndex = 0;
  char HeardMark = ' ';       // " ", port digit, "*" direct, "g" gateway, "h" "/H"
  int AprsAccept = 0;         // 1: the packet is decoded as APRS
  int ViewShowsData = 0;      // VIEW page: -1 call + payload, 0 whole line
  int DxMail = 0;             // -1: the line was rewritten as DX-cluster mail
  int PathTooLong = 0;        // -1: the path-length filter marked the packet
  int DeferredCommit = 0;     // -1: commit the deferred slot after this line
  // The last packet that passed the duplicate test.
  std::string DupeSource;
  int DupeType = -1;          // character code; -1: forgotten
  double DupeTime = 0;
  // Own packets heard back, and the digipeat success read by the scheduler.
  double OwnHeardTime = 0;
  int DigipeatSuccess = 0;
  double DigipeatTime = 0;
  int LastDfBearing = -1;     // the last bearing of a DF unit on the TNC port
  int GameMyMove = 0;         // the two-station game played through packets
  int GameHisMove = 0;
  // DTR of the TNC port as the TNC/GPS port-sharing switch last set it
  // (-1 on: the TNC side is connected).
  int TncDtrOn = -1;

  // DX-cluster spots: rows 1..9 a ring, row 0 the own resource line.
  std::vector<std::string> ResourceLines = std::vector<std::string>(10, std::string(70, ' '));
  int ResourceIndex = 0;
  std::string OwnResourceLine;

};

}  // namespace tavro
