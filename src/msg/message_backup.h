// The message rows a backup keeps: the own outgoing lines ("s,") and the
// received messages ("t,").
#pragma once

#include <string>
#include <string_view>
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

// The "m," row: the next message number, so numbers go on after a restart.
std::string BackupMessageNumber(const Station& st);
// A number 10..99 read back becomes the next one; anything else is false.
bool RestoreMessageNumber(Station& st, std::string_view payload);

}  // namespace tavro
