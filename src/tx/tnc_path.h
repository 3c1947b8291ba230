// The digipeater path: the operator's setting, the TNC's UNPROTO path, the
// hop count the decay ceilings use, and the warnings about abusive paths.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Digipeater hops of a path text (" VIA WIDE,WIDE" 2, " VIA WIDE3-3" 3,
// empty 1).
int CountPathHops(const std::string& path);
// The warning a path earns on the band, or "" when it is fine.
std::string PathWarning(const std::string& path, bool hf_band);

// Makes the TNC's UNPROTO path equal to PathSetting (waits 5 s after the
// last packet first).
void ChangePath(Station& st);
// Asks the TNC for its UNPROTO setting and takes PathSetting from the reply.
void ReadTncPath(Station& st);
// PathSetting from a reply to "UN": from the blank before "VIA", or empty.
std::string PathFromUnprotoReply(const std::string& reply);
// The UNPROTO command for an answer to "Enter a new path": as given when it
// begins " V", the command alone when empty, else " VIA " + the digis.
std::string UnprotoForAnswer(const std::string& command, const std::string& answer);
// The operator's "Enter a new path" command.
void EnterPath(Station& st);
// The TNC refresh before a scheduled status report: MYCALL, the quit
// beacon text and the path.
void RefreshTnc(Station& st);

}  // namespace tavro
