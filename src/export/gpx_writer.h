// GPX 1.1 of station tracks: one <trk> per station, its points with time,
// elevation, and course and speed in Garmin's TrackPointExtension (GPX 1.1
// itself has no field for them).
#pragma once

#include <string>
#include <vector>

#include "export/tracks.h"

namespace tavro {

std::string GpxText(const std::vector<Track>& tracks);
// One station's track alone, as a page links it.
std::string GpxText(const Track& track);

}  // namespace tavro
