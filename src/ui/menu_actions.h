// Keys and menu answers whose work belongs to other subsystems. Each has a
// name; a subsystem provides it by setting st.ui.Actions[name] in its wiring.
#pragma once

#include <string>

namespace tavro {

struct Station;

// Runs the action; false when nobody provides it.
bool RunAction(Station& st, const std::string& name);
bool HasAction(const Station& st, const std::string& name);

}  // namespace tavro
