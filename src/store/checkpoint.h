// The backup written by itself while the station runs, so that a crash or a
// kill loses at most a few minutes: on a period, and at once when a message
// was stored (a received one has just been acknowledged to its sender).
#pragma once

namespace tavro {

struct Station;

// The main backup's name.
inline constexpr const char* kMainBackupPath = "BAKS\\BACKUP.BK";

// Writes the main backup now, quietly (no alert, no frame), whole or not
// at all; skipped when its text is what was last written.
void SaveCheckpoint(Station& st);
// The housekeeping tick: a checkpoint when the period has passed or one
// was asked for.
void CheckpointTick(Station& st);
// A checkpoint when a message was stored since the last one.
void KeepNewMessages(Station& st);

}  // namespace tavro
