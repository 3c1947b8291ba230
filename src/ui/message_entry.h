// The operator's message commands: composing (S, F2, S on a hooked
// station), erasing outgoing lines (E), killing old messages (K), the XMT
// message and bulletin passes and the message window keys.
#pragma once

#include <string>

namespace tavro {

struct Station;

// command "S" or "F2" (a reply to the last message).
void ComposeMessage(Station& st, const std::string& command);
// A message given whole (from the web view), sent as S sends one: the
// lock and room rules, "CALL/XY" naming the path prefix, the line numbered,
// sent and retried, the messages page shown. The outgoing line's number,
// or 0 with *why set when it was refused.
int SendMessageLine(Station& st, const std::string& to, const std::string& text, std::string* why);
// command "S" when called from composing: no line number is asked.
void EraseOutgoing(Station& st, const std::string& command);
// XMT "M": the chosen line due now with interval 8, then a pass.
void XmtMessageLine(Station& st);

// The message indicator: the messages page, while any are in the window.
void ShowMessagesIfAny(Station& st);
// The bulletin page's erase key: the bulletins go and the page is listed.
void EraseAndShowBulletins(Station& st);

}  // namespace tavro
