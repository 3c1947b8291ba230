// Great-circle distance and bearing, and the distance readout text.
#pragma once

#include <string>

namespace tavro {

struct DistanceBearing {
  double distance = 0;  // nautical miles
  double bearing = 0;   // degrees from north, clockwise
};

// From (lat1, lon1) to (lat2, lon2); degrees, longitudes west positive.
DistanceBearing GreatCircle(double lat1, double lon1, double lat2, double lon2);

// "045" + degree sign + "12.3" + "mi": bearing, distance and unit, with the
// unit chosen by size (ft below 0.2 mi, m below 1.6 km).
std::string DistanceReadout(const DistanceBearing& db, bool metric);

}  // namespace tavro
