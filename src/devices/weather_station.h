// The weather station on the device port: Davis LOOP polling, Ultimeter
// lines, and the own weather text with smoothed wind and rain history.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Reads the station into WorkLine (a copy of the own row).
void ReadWeatherStation(Station& st);

// The weather text of one attached-station record written into row from
// column 37 (time stamp at 12-18); false when the record is not one.
bool ParseWeatherRecord(Station& st, const std::string& record, std::string& row);

// Starts the rain history afresh ("ZeroRn").
void RestartRainHistory(Station& st);

}  // namespace tavro
