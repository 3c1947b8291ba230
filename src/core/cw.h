// Morse cues and alert tones on the speaker.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The Morse elements of a character ("" when it has none).
std::string MorseCode(char c);
// Queues text in Morse on the speaker; returns at once.
void SendCw(Station& st, const std::string& text);
// Queues the alert pattern of the given kind; returns at once.
void Beep(Station& st, int kind);

}  // namespace tavro
