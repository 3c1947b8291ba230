// Monitored lines taken off the TNC port's bytes.
#pragma once

#include <string>

namespace tavro {

struct Station;

// The next line from TncRxBuffer and the TNC port, without waiting: the
// text before the first carriage return, or the whole buffer once the port
// has added nothing to it for timeout_s. False when no line is ready yet
// (the bytes stay held). Leading control characters (except code 2) are
// dropped.
bool ReadTncLine(Station& st, double timeout_s, std::string& line);

// Drops leading characters below a space, stopping at code 2.
void DropLeadingControlsFrom(std::string& line);
inline void DropLeadingControls(std::string& line) {
  // Nearly every line starts with a printable character: that is looked at
  // here, where the call costs more than the look.
  if (!line.empty() && static_cast<unsigned char>(line[0]) < 32) DropLeadingControlsFrom(line);
}

}  // namespace tavro
