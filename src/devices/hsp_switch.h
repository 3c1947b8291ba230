// One serial port shared by the TNC and a GPS, switched by DTR ("HSP") or
// by a Ctrl-E to the TNC ("ESP").
#pragma once

namespace tavro {

struct Station;

// Connects the GPS (to_gps) or gives the port back to the TNC.
void SwitchHsp(Station& st, bool to_gps);
// The port-sharing timer, every main-loop pass.
void HspTimer(Station& st);

}  // namespace tavro
