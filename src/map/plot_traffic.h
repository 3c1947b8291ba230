// The traffic plot: a line between the two parties of each traffic row.
#pragma once

namespace tavro {

struct Station;

// Plots the sender and addressee of every TrafficLines row and joins them.
void PlotTraffic(Station& st);

}  // namespace tavro
