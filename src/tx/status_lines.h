// The configuration and control lines above the status row: the ports, the
// TNC, the modes and the path the station transmits with.
#pragma once

#include <string>

namespace tavro {

struct Station;

std::string ConfigLineText(Station& st);
std::string ControlLineText(Station& st);
// Redraws the configuration line, then the control line.
void ShowStatusLines(Station& st);
void ShowControlLine(Station& st);

}  // namespace tavro
