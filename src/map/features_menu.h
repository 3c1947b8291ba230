// The FEATURES switches that hide or dim classes of map features.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Applies a FEATURES answer; returns 0 nothing, 1 full redraw, 2 replot the
// stations, 3 redraw the labels. "L" asks for the label colour through the
// line prompt unless `colour_reply` is given.
int FeaturesMenu(Station& st, const std::string& answer, const std::string& colour_reply = "");

}  // namespace tavro
