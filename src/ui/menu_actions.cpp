/*
 * Looks up named callbacks in st.ui.Actions and runs them; a missing name and an empty callback
 * both count as not provided.
 */
#include "ui/menu_actions.h"

#include "core/station.h"
#include "ui/ui_state.h"

namespace tavro {

bool HasAction(const Station& st, const std::string& name) {
  auto it = st.ui.Actions.find(name);
  return it != st.ui.Actions.end() && it->second;
}

bool RunAction(Station& st, const std::string& name) {
  auto it = st.ui.Actions.find(name);
  if (it == st.ui.Actions.end() || !it->second) return false;
  it->second(st);
  return true;
}

}  // namespace tavro
