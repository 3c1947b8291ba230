// Putting the TNC into the state the program needs, and back at exit.
#pragma once

#include <string>

namespace tavro {

struct Station;

// "TAPR", "AEA", "KAN", "THD7", "D700", "PACC" or "PICO" by TncType.
std::string TncTypeWord(double tnc_type);
// The UNPROTO prefix without path; the last applicable choice wins.
std::string BuildUnprotoCommand(const Station& st);
// fileMode 0: only the mode-dependent commands; 1: also the INIT file of
// the TNC type; above 99: asks for the INIT file first.
void InitialiseTnc(Station& st, int file_mode);
// The TNC side of quitting: RESTORE.TNC and the beacon, with the notes.
void RestoreTnc(Station& st);

}  // namespace tavro
