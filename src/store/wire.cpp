/*
 * Fills the station's hooks and named UI actions with this folder's functions, so that callers can
 * reach loading, saving and logging through the Station.
 */
#include "store/wire.h"

#include "core/station.h"
#include "store/backup_dialogs.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "store/config.h"
#include "store/history_log.h"
#include "ui/ui_state.h"

namespace tavro {

void WireStore(Station& st) {
  Hooks& h = st.hooks;
  h.LoadDefaults = LoadDefaults;
  h.LoadConfig = LoadConfig;
  h.FirstRunSetup = FirstRunSetup;
  h.LoadBackup = ReadBackup;
  // The network master's periodic save and the midnight save.
  h.WriteBackup = SaveBackup;
  h.SaveOnQuit = SaveOnQuit;
  h.WriteHistory = FlushHistory;
  h.AppendMonitorLog = WriteMonitorLog;
  // The lambdas supply the flag that an action's single argument cannot carry; it alone separates
  // load from append.
  st.ui.Actions["FileLoad"] = [](Station& s) { ChooseBackupFile(s, false); };
  st.ui.Actions["FileAppend"] = [](Station& s) { ChooseBackupFile(s, true); };
  st.ui.Actions["FileSave"] = SaveAsStamped;
}

}  // namespace tavro
