// The operator's transmit commands: the XMT menu's rate limit and answers,
// the FORMATS menu, and the own-data entries of the INPUT menus.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Seconds still to wait before the next XMT command (0 to 8), -1 when it may go.
int XmtWaitSeconds(const Station& st);
// The rate limit and the start of an XMT answer: false (with the wait
// message) when refused or when nothing is to be done. An accepted answer
// asks for every report now (TransmitNow) until the command ends.
bool StartXmtCommand(Station& st, const std::string& answer);

// The FORMATS answers ("3", "C", "D", "G", "[", "M", "N", "S").
void FormatsAnswer(Station& st, char answer);

// Runs an XMT step as a transmit-now pass, however the menu was reached.
void AsTransmitNow(Station& st, void (*step)(Station&));
// XMT "CQ": "Ping! CQ" once.
void SendCq(Station& st);

}  // namespace tavro
