// The message rows a backup keeps: the own outgoing lines ("s,") and the
// received messages ("t,").
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct Station;

// The rows of tag 's' (outgoing lines 1..OutgoingCount) or 't' (received
// messages 1..ReceivedCount), as they stand.
std::vector<std::string> BackupMessageRows(Station& st, char tag);
// One row read back: counted up to what the message capacity leaves (at the
// cap the last row is written over); an outgoing line is due again within a
// minute, then every 120 s.
void RestoreMessageRow(Station& st, char tag, const std::string& text);

}  // namespace tavro
