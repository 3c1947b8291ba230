// The operator's outgoing lines: adding them, the decaying retry schedule,
// one waiting line per addressee, and the repeat of the last
// acknowledgement.
#pragma once

#include <random>
#include <string>

namespace tavro {

struct Station;

// The next retry interval: 2 s + 1.35 to 1.85 times the last one, no upper
// limit. fraction is a uniform random number in [0, 1).
double NextRetryInterval(double interval, double fraction);

// A new line (prefix "To " or two letters + blank; addressee cut or padded
// to 9), due now; returns its index, 0 when the page has no room.
int AddOutgoing(Station& st, const std::string& prefix, const std::string& addressee, const std::string& text);
// Makes line n due now with interval 8.
void MakeLineDue(Station& st, int n);
// Removes the first acknowledged line or line to "LOG"; false when none.
bool EraseOutgoingAuto(Station& st);

// One pass over the outgoing lines. mode "" all, "B" bulletins only, "M"
// messages only; transmit_now (the XMT menu): every waiting line goes at
// once and no schedule advances. Runs only with transmit_now or
// TransmitEnabled.
void TransmitMessages(Station& st, const std::string& mode, bool transmit_now);
// A new day: each line's next time becomes its interval from midnight.
void RebaseMessageTimes(Station& st);
// A query asked for messages: each waiting line due later than time is
// due at its line number + time.
void HurryMessages(Station& st, double time);

// The housekeeping tick's repeat of the last acknowledgement.
void RepeatLastAck(Station& st);

}  // namespace tavro
