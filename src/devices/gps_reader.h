// The GPS on the device port, read a sentence at a time: one read of the
// fix takes up to three seconds, until the fix is complete. The caller
// commits each sentence that asks for it.
#pragma once

#include <optional>
#include <string>

namespace tavro {

struct Station;

// Starts a read: the notice, the fix cleared; the monotonic time it ends.
double BeginGpsFix(Station& st);
// The next line of the read; none once the time is up or the fix complete.
std::optional<std::string> NextGpsSentence(Station& st, double end);
// Decodes a sentence into WorkLine for the own row; true when it is to be
// committed.
bool TakeGpsSentence(Station& st, std::string line);

}  // namespace tavro
