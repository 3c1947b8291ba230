// How busy the shared channel is: the ALOHA circle around the own station
// and the channel-load estimate.
#pragma once

#include <array>

namespace tavro {

struct Station;

// Whole miles from the map centre to each station's readout position
// (a station without a position reads at the centre): counts 0..199.
std::array<int, 201> AlohaDistanceCounts(const Station& st);
// The radius holding more than `wanted` stations, by the walk over the
// counts; `radius` is left as it is when no station counts.
double AlohaRadiusOf(const std::array<int, 201>& counts, double wanted, double radius);

// OPERATIONS ShowALOHA: asks the size of the net, centres on the own
// station, computes and shows the radius and draws the circle.
void ComputeAloha(Station& st);

// The channel load since the last measurement, shown above 30 per cent.
void ShowChannelLoad(Station& st);

}  // namespace tavro
