// Map files: the three point formats, the resident slots and their reuse.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

struct MapUnits {
  int x = 0;
  int y = 0;
};

// The three-character point code; a short group decodes with the
// characters present.
MapUnits DecodePoint(std::string_view code);
// The path a catalogue name opens: "MAPS\" and ".MAP" added where missing.
std::string MapFilePath(std::string_view name);
// The slot the next load fills: the next free one, else the least drawn
// (all use counts then start again at 1).
int ChooseLoadSlot(Station& st);
// Loads catalogue entry `entry` into a slot and makes it current. A missing
// file leaves slot 0 current; a file over the slot's capacity throws
// PlatformError (the slot is left empty).
void LoadMapFile(Station& st, int entry);
// The same for a map named outside the catalogue ("CD"); false when the
// file is missing.
bool LoadNamedMap(Station& st, const std::string& name);
// Makes the entry resident (loading it when no slot holds it), clamps the
// range and draws the map screen.
void MakeResident(Station& st, int entry);
// The range limits that follow a selection.
void ClampRange(Station& st);

}  // namespace tavro
