#include "store/backup_dialogs.h"

#include "console/prompts.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/map_select.h"
#include "msg/message_table.h"
#include "store/backup_copies.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "store/checkpoint.h"
#include "store/file_path.h"
#include "store/history_log.h"
#include "store/store_state.h"

namespace tavro {

namespace {

// The backups there are, five names to a row under the title row.
void ListBackups(Station& st) {
  if (st.platform.screen) st.platform.screen->Cls();
  st.core.DisplayMode = "OTHR";
  std::vector<std::string> names;
  for (std::string& n : st.platform.files->List("BAKS\\*.*"))
    if (Left(n, 1) != ".") names.push_back(std::move(n));  // not the folder's note or a save under way
  const int last_row = st.core.TextRows - 4;
  for (size_t i = 0; i < names.size(); ++i) {
    const int row = 2 + static_cast<int>(i / 5);
    if (row > last_row) break;
    WriteAt(st, row, 1 + static_cast<int>(i % 5) * 16, Fit(names[i], 15), 7);
  }
}

}  // namespace

void ChooseBackupFile(Station& st, bool append) {
  ListBackups(st);
  std::string name = Trim(AskWithDefault(st, "File to reload (B for BACKUP):", ""));
  if (name.empty()) return;
  if (!append) {
    ClearTables(st);
    ClearMessages(st);
  }
  ReadBackup(st, name == "B" ? "BACKUP.BK" : name);
  if (st.core.DisplayMode != "READ") SelectMapForView(st);
}

void SaveAsStamped(Station& st) {
  st.store.SaveHistoryToo = -1;
  AskBackupName(st, "BK" + st.core.LocalStamp + ".BK");
}

void AskBackupName(Station& st, const std::string& offered) {
  CoreState& c = st.core;
  WriteAt(st, c.TextRows - 1, 1, Space(79), 7);
  std::string name = Trim(AskWithDefault(st, "Enter filename (B=BACKUP) ", offered));
  if (UCase(name) == "N") name.clear();
  if (UCase(name) == "B") name = "BACKUP";
  c.FileName = name;
  MakeFilePath(st, "BAKS", "BK");
  // Only a name of the operator's own brings the history and log along.
  st.store.SaveHistoryToo = IsMainBackupName(c.FileName) ? 0 : -1;
  SaveBackup(st, c.FileName);
}

bool QuitAsksQuestions(const Station& st) {
  const bool menu = st.core.KeyIn == "Q" || st.core.LastKey == "Q";
  return menu && !(st.platform.host && st.platform.host->QuitRequested());
}

void SaveOnQuit(Station& st) {
  // FILE Quit offers the name; a signal or a closed window saves at once.
  if (QuitAsksQuestions(st)) {
    AskBackupName(st, "BACKUP.BK");
    return;
  }
  // A larger or damaged backup that could not be copied stays; the table
  // goes beside it.
  if (st.store.BackupNotCopied == UCase(kMainBackupPath)) {
    if (KeepBackupCopy(st, *st.platform.files, kMainBackupPath, BackupText(st), "BK").empty()) return;
    FlushHistory(st);
    WriteMonitorLog(st);
    return;
  }
  SaveBackup(st, kMainBackupPath);
}

}  // namespace tavro
