// Weather on the map: alert zones named by weather-service bulletins, the
// zone labels of the map, the wind field of heard weather stations.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// The next comma-separated field from position (1-based), which moves past
// the comma; a "{" message number near the end is not part of the last field.
std::string CommaField(std::string_view text, int& position);
void DrawAlertZones(Station& st, int label_count);
void DrawZoneDiscs(Station& st, int start, int length, std::string zone, int colour, int label_count);
void DrawWindField(Station& st);
// The zones of NWSzones.txt (name, two coordinates, radius) as circles.
void DrawNwsZones(Station& st);
// "WX DISPLAYS:  JustWXalways, No-countys, Show-countys, Winds".
void WxDisplaysMenu(Station& st);

}  // namespace tavro
