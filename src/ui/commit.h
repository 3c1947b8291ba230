// The commit of one decoded station update (WorkLine for CurrentSlot) to
// the station table and the screen.
#pragma once

#include <string>

namespace tavro {

struct Station;
struct LinePosition;

void CommitUpdate(Station& st);
// The same for an update a caller carries: line becomes the update of slot.
void CommitUpdate(Station& st, int slot, const std::string& line);

// The movement test of a commit: sets PositionChanged from WorkLine against
// the stored row of CurrentSlot, and prints the line when asked to. now is
// WorkLine's position, read once by the caller.
void ChangeTest(Station& st, const LinePosition& now);

}  // namespace tavro
