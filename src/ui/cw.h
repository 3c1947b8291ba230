// Morse cues and alert tones on the speaker.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The Morse elements of a character ("" when it has none).
std::string MorseCode(char c);
// Plays text in Morse; returns when done, at once when silent.
void SendCw(Station& st, const std::string& text);
// Plays the alert pattern of the given kind.
void Beep(Station& st, int kind);

}  // namespace tavro
