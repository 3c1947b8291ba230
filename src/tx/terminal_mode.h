// Keyboard-to-TNC and keyboard-to-device terminals.
#pragma once

#include <string>

namespace tavro {

struct Station;

// kind "T" for the TNC, "G" for the GPS on a shared port, "D" for a DF
// unit on the TNC port; first_line is the connect notice or "Entering...".
void TerminalMode(Station& st, const std::string& kind, const std::string& first_line);
// A terminal on the device port.
void DeviceTerminal(Station& st);
// The operator's "C" command: asks which port and enters its terminal.
void TerminalCommand(Station& st);

}  // namespace tavro
