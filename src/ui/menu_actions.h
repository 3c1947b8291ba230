// Keys and menu answers whose work belongs to other subsystems. Each has a
// name; a subsystem provides it by setting st.ui.Actions[name] in its wiring.
// Until then the answer shows that it is not available.
#pragma once

#include <string>
#include <vector>

namespace tavro {

struct Station;

struct WaitingAction {
  const char* name;
  const char* what;
};

// Every named action the dispatcher and the menus call.
const std::vector<WaitingAction>& WaitingActions();
// Runs the action; false (with a notice) when nobody provides it.
bool RunAction(Station& st, const std::string& name);
bool HasAction(const Station& st, const std::string& name);


}  // namespace tavro
