#include "store/wire.h"

#include "core/station.h"
#include "store/config.h"

namespace tavro {

void WireStore(Station& st) {
  st.hooks.LoadDefaults = LoadDefaults;
  st.hooks.LoadConfig = LoadConfig;
  st.hooks.FirstRunSetup = FirstRunSetup;
  // Still to come with the backup files: LoadBackup, WriteBackup,
  // WriteHistory, AppendMonitorLog and SaveOnQuit.
}

}  // namespace tavro
