/*
 * Writes the station's backup text to one main file, from a periodic tick or after new messages,
 * and skips the write when the text's hash equals that of the last write that succeeded.
 */
#include "store/checkpoint.h"

#include <functional>
#include <string>
#include <string_view>

#include "core/error_trap.h"
#include "core/station.h"
#include "core/text.h"
#include "msg/msg_state.h"
#include "store/backup_write.h"
#include "store/store_state.h"

namespace tavro {

void SaveCheckpoint(Station& st) {
  StoreState& s = st.store;
  // Time, message count and request are settled before the write is tried, so a failed one waits
  // for the next period, message or request instead of repeating on each tick.
  s.LastCheckpointTime = st.platform.clock->Monotonic();
  s.MessagesCheckpointed = st.msg.MessagesStored;
  s.CheckpointNow = 0;
  const std::string text = BackupText(st);
  const size_t hash = std::hash<std::string_view>{}(text);
  if (hash == s.LastCheckpointHash || s.BackupNotCopied == UCase(kMainBackupPath)) return;
  // The trap tells what failed (a missing BAKS folder, a full disk); the
  // next period tries again.
  const std::string keep = st.core.FileName;
  st.core.FileName = kMainBackupPath;
  // The hash is kept only after a successful write; otherwise the same text would be skipped next
  // time.
  if (RunTrapped(st, [&] { st.platform.files->Write(kMainBackupPath, text); })) s.LastCheckpointHash = hash;
  st.core.FileName = keep;
}

void CheckpointTick(Station& st) {
  StoreState& s = st.store;
  if (s.CheckpointNow) {
    SaveCheckpoint(st);
    return;
  }
  if (s.CheckpointMinutes <= 0) return;
  const double now = st.platform.clock->Monotonic();
  if (s.LastCheckpointTime < 0) s.LastCheckpointTime = now;  // the first period starts with the run
  if (now - s.LastCheckpointTime >= s.CheckpointMinutes * 60.0) SaveCheckpoint(st);
}

void KeepNewMessages(Station& st) {
  if (st.msg.MessagesStored != st.store.MessagesCheckpointed) SaveCheckpoint(st);
}

}  // namespace tavro
