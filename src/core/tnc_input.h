// The bytes the TNC has sent and the line reader has not yet taken
// (TncRxBuffer), shared by the loop's poll rule and the receive step.
#pragma once

#include <cstddef>
#include <string>

#include "core/tnc_line_buffer.h"

namespace tavro {

struct Station;

// A line that ends without a carriage return is taken after this quiet time.
constexpr double kTncLineTimeout = 1;
// A text this long without a carriage return is taken as it is.
constexpr size_t kTncLineCap = TncLineBuffer::kMaxLine;
// What TncRxBuffer may hold: about 12,000 lines of a busy feed, well under
// a second of decoding. Lines that come while it is full are dropped whole.
constexpr size_t kTncHeldBytes = 1 << 20;

// Moves the bytes waiting on the TNC port into TncRxBuffer, dropping whole
// lines once it holds kTncHeldBytes; from a channel that keeps what is not
// read (a replay) only what fits is taken, and nothing is dropped.
void PullTncBytes(Station& st);
// Bytes held, and the lines dropped so far: by the line reader and by the
// link behind the port (an emulated TNC that the station did not read).
size_t TncHeldBytes(const Station& st);
long TncLinesDropped(Station& st);
// Tells the operator (a notice on the top line) when lines were dropped
// since the last time it was told.
void ReportDroppedLines(Station& st);
// Drops the whole lines of held that are no monitored packet ("cmd:",
// echoed commands, replies); packets and a last partial line stay.
void KeepPacketLines(TncLineBuffer& held);
// The TNC's replies (lines that are no heard packet) are dropped from what
// the port holds; heard packets stay for the receive step.
void DropTncReplies(Station& st);
// The first held line that is no heard packet, taken out of TncRxBuffer
// (packets stay in their order); with take_partial a last line without its
// carriage return counts too ("cmd:"). Empty when there is none.
std::string TakeTncReply(Station& st, bool take_partial);
// A command's reply: waits up to timeout_s for one, except on a channel that
// answers at once; packets heard meanwhile stay held.
std::string AwaitTncReply(Station& st, double timeout_s);
// TncRxBuffer holds a whole line: a carriage return, or a text the port has
// added nothing to for timeout_s.
bool TncLineReady(const Station& st, double timeout_s = kTncLineTimeout);
// Seconds until a held partial line falls due (negative when none is held).
double SecondsUntilPartialLine(const Station& st, double timeout_s = kTncLineTimeout);

}  // namespace tavro
