// The last step of an object edit: the edited image goes into the table
// and onto the decaying transmit schedule.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Commits the edited image of slot; the slot is sent at the next tick and
// then ever less often (the own station: its position report).
void CommitEdit(Station& st, int slot, const std::string& image);

}  // namespace tavro
