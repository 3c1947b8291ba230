// Objects placed and edited by the operator: INPUT AddOBJ at the cursor,
// the hooked station's "E" (edit) and "M" (move), and the report dialog.
#pragma once

#include <string>

namespace tavro {

struct Station;

// INPUT "A": a new own object at the cursor. False when none was made.
bool AddObject(Station& st);
// "E" or "M" on the hooked station.
void EditHooked(Station& st, const std::string& key);
// Symbol, course and speed (or area shape), comment and time of the
// image; "Y" when the operator accepted it, else the image is as given.
std::string EditReport(Station& st, std::string& image);

// INPUT "DF": a DF report of the own station, entered and committed.
void DfReportOfOwnStation(Station& st);

}  // namespace tavro
