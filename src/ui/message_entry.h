// The operator's message commands: composing (S, F2, S on a hooked
// station), erasing outgoing lines (E), killing old messages (K), the XMT
// message and bulletin passes and the message window keys.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct Station;

// command "S" or "F2" (a reply to the last message).
void ComposeMessage(Station& st, const std::string& command);
// command "S" when called from composing: no line number is asked.
void EraseOutgoing(Station& st, const std::string& command);
// XMT "M": the chosen line due now with interval 8, then a pass.
void XmtMessageLine(Station& st);

// Registers the message, bulletin and telemetry answers and keys.
void WireMessageKeys(Station& st);
// The names of the answers WireMessageKeys registers.
const std::vector<std::string>& MessageActionNames();

}  // namespace tavro
