// The message table: fields of the outgoing lines, the capacity rule, the
// message numbers and the removal of entries.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct MsgState;
struct Station;

// Entries of the table in use (1..40).
constexpr int kMessageCapacity = 40;

// "*ACK* " (any case) in columns 13-18: the line was acknowledged.
bool IsAcknowledged(std::string_view line);
// Columns 4-12 of an outgoing line.
std::string OutgoingAddressee(std::string_view line);
// Lines to "MSG", "LOG" and "REP..." stay on the page but are never sent.
bool IsKeptOnly(std::string_view line);
bool IsBulletinLine(std::string_view line);

// The text without a "{" message number in its last 6 characters.
std::string WithoutMessageNumber(std::string_view text);

// A new received message does not fit: received + outgoing would pass 39.
bool MessagePageFull(const MsgState& m);
// The number for the next line (10..99), never one that a line still
// waits to have acknowledged; the next one after it is kept.
int TakeMessageNumber(MsgState& m);
// The "{nn}" number at the end of an outgoing line, 0 when it has none.
int OutgoingNumber(std::string_view line);

// Removes outgoing line n; later lines move up with their schedules.
void DeleteOutgoing(Station& st, int n);
// Removes received entry 1 while the messages window is shown and input
// is not locked.
void DropOldestReceived(Station& st);
// Message and bulletin counts to 0 (with the station tables).
void ClearMessages(Station& st);

}  // namespace tavro
