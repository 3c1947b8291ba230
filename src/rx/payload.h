// Payload decoders: called from DecodePacket's dispatch with the decoder
// state of st.rx set up (Line, PayloadStart, SourceEnd, SourceCall,
// DestCall, DataType, CqPathPos) and st.core.CurrentSlot the sender's row.
// They leave the new station image in st.core.PrevLine with
// st.core.CommitRequest, and set st.rx.DecodeMark.
//
// Per line the dispatcher clears MicEVariant, MicETelemetry, MicEStatus,
// ObjectFlag and ObjectKilled and sets StatusChanged to -1. Position and
// grid-square decoders clear StatusChanged when they take the packet (a
// Mic-E report keeps it when it carries a status text). StoreBeacon is the
// last step of the dispatch: it does nothing when StatusChanged is clear or
// ObjectFlag set, so a report that failed as a position is kept as text.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// "!" "=" "@" "/" "*" "-" payloads and beacons whose "!" position stands
// within the first 40 characters: time stamp, compressed form, waypoint,
// weather symbol, no-position and the image. DecodeMark "Pos:". A Mic-E
// emergency (MicEEmergency) flags the sender's row here, once it is known.
void DecodePosition(Station& st);

// Grid-square positions: "[" "]" ">" payloads, CQ destinations with "*,"
// in the path, and every packet in Space or Mscatter mode. DecodeMark "GdSq".
void DecodeGridSquare(Station& st);

// Mic-E: latitude and message bits from the six destination characters;
// rewrites Line as a "/" or "@" position report with a time stamp and sets
// MicEVariant (also the DecodeMark), MicETelemetry and MicEStatus. The
// dispatcher then accepts the packet and runs DecodePosition on it.
void DecodeMicE(Station& st, std::string_view dest6);

// The Mic-E variant a payload names ("Mic-b", "Mic-E", "Old-b", "Old-E",
// "TH-D7", "D-700"), or "" when it is not Mic-E: at least 8 characters and
// a Mic-E type character first; ">" or "]" at character 10 name the
// Kenwood radios.
std::string_view MicEVariantOf(std::string_view payload);

// Items ")", objects ";" and the old form (a 9-character name then "*" or
// "_"). Returns false when the payload is none of these (an old-form
// report without a latitude hemisphere keeps only its "_" turned "-"). Otherwise the object has been decoded as a
// position of its own row (or DecodeMark "Kld:" for a kill of an unknown
// object) and nothing else is to be done with the packet.
bool DecodeObject(Station& st);

// Turns the object payload into a report of the object itself: SourceCall
// becomes the name, its row CurrentSlot, Line and PayloadStart are rebuilt
// and the owner tag written. new_format: ";" objects (the ";" removed).
void ObjectToStation(Station& st, bool new_format);

// Beacon, status and station-identification (destination "ID") texts into
// StatusLines and MonitorLines. DecodeMark "BCN:", "STA:", "New:" ("Add:"
// for a new row of an identification).
// The result tells what the list pages show anew.
struct BeaconStored {
  bool row = false;        // the station's StatusLines row was written
  bool telemetry = false;  // the monitor scroll-back gained a telemetry line
};
BeaconStored StoreBeacon(Station& st);

// "DX de " payloads: the spot text into the ResourceLines ring (a spot
// already there is not stored again). Returns the spot to be placed on the
// map, "" for none (a spot stored before, or one of satellites).
std::string StoreDxSpot(Station& st);

// Traffic not for this station. text_pos is the ":" before the 9-character
// addressee (or type tag); the line from text_pos + 10 is ":" + the text.
// Stored in the TrafficLines ring unless it is there already or is an
// acknowledgement; an "NWS-" style addressee ending WARN, WATCH, ADVIS,
// DRILL, CANCL or TEST puts its severity code in column 12.
void StoreTraffic(Station& st, std::string_view line, int text_pos, std::string_view source_call,
                  std::string_view type_tag);

}  // namespace tavro
