/*
 * Hands the screen to the platform's shell and reports the outcome in a notice; an empty result
 * from Run means success, other text the reason.
 */
#include "ui/dos_shell.h"

#include "core/screen_text.h"
#include "core/station.h"

namespace tavro {

void DosShell(Station& st) {
  OperatorShell* shell = st.platform.shell;
  if (!shell) {
    ShowNotice(st, " DOS shell: no shell on this platform", 14);
    return;
  }
  ShowNotice(st, " DOS shell: type exit to return", 14);
  const std::string why = shell->Run();
  if (why.empty()) ShowNotice(st, " Back from the DOS shell", 10);
  else ShowNotice(st, " DOS shell: " + why, 14);
}

}  // namespace tavro
