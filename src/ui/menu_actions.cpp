#include "ui/menu_actions.h"

#include "core/station.h"
#include "ui/status_line.h"

namespace tavro {

const std::vector<WaitingAction>& WaitingActions() {
  static const std::vector<WaitingAction> kActions = {
      // Single keys and extended keys.
      {"GameStep", "Game"},
      // SETUP.
      {"MODES *", "MODES"},
  };
  return kActions;
}

bool HasAction(const Station& st, const std::string& name) {
  auto it = st.ui.Actions.find(name);
  return it != st.ui.Actions.end() && it->second;
}

namespace {

// The description of a name: its own entry, else the entry of its menu
// ("GPS D" is described by "GPS *").
std::string Describe(const std::string& name) {
  for (const WaitingAction& a : WaitingActions())
    if (name == a.name) return a.what;
  std::string menu = name.substr(0, name.rfind(' ') == std::string::npos ? 0 : name.rfind(' '));
  for (const WaitingAction& a : WaitingActions())
    if (menu + " *" == a.name) return std::string(a.what) + " " + name.substr(menu.size() + 1);
  return name;
}

void NotAvailable(Station& st, const std::string& name) {
  ShowNotice(st, " " + Describe(name) + ": not available in this build", 12);
}

}  // namespace

bool RunAction(Station& st, const std::string& name) {
  auto it = st.ui.Actions.find(name);
  if (it != st.ui.Actions.end() && it->second) {
    it->second(st);
    return true;
  }
  NotAvailable(st, name);
  return false;
}

}  // namespace tavro
