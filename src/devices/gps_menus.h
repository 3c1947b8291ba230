// The GPS and GPS MODES menu answers.
#pragma once

namespace tavro {

struct Station;

// GPS: D the DGPS relay, T a time sync from the next fix, W waypoints out;
// other answers do nothing.
void GpsMenuAnswer(Station& st, char answer);
// GPS MODES: B both GGA and RMC, G GGA, R RMC, H/E the HSP/ESP port
// sharing, S/M the GPS through the TNC (SPM, My$), N the NMEA log.
void GpsModesAnswer(Station& st, char answer);

}  // namespace tavro
