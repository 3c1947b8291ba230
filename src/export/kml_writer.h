// KML 2.2 of station tracks: one Placemark per station holding a gx:Track
// (time and coordinates of each point), with course and speed as arrays
// of its extended data.
#pragma once

#include <string>
#include <vector>

#include "export/tracks.h"

namespace tavro {

std::string KmlText(const std::vector<Track>& tracks);

}  // namespace tavro
