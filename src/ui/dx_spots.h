// DX-cluster spots on the map: the spotted station is placed at the
// locator of the spot's comment or at the rough position of its callsign
// prefix (SYSTEM\dxcalls.dat), and the prefix table can be drawn.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct Station;

struct PrefixRecord {
  std::string key;  // three characters
  double lat = 0;   // whole degrees, north positive
  double lon = 0;   // west positive
};

// The records of a prefix file up to "END" (keys may be quoted).
std::vector<PrefixRecord> ReadPrefixRecords(const std::string& text);
// The key a spotted call is looked up by: "#" + area + "," for the United
// States, "*" + area + "," for Canada, else its first three characters.
std::string PrefixKey(const std::string& call9);
// The approximate position text (columns 19-36, table "\") for a key,
// spread a little; "" when the table has none.
std::string LookupPrefix(Station& st, const std::string& key);
// A spot as stored from the packet (the text after "DX de "): the
// spotted station gets a row and, when one is found, a position.
void PlaceDxSpot(Station& st, const std::string& stored_spot);
// Every key of the prefix file at its place on the map.
void ShowPrefixMap(Station& st);

}  // namespace tavro
