// Reading a backup back into the tables.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// Lines longer than this are damage, not rows.
inline constexpr size_t kLongestBackupLine = 4096;

// Distinct names of "f," lines a reading writes at most.
inline constexpr size_t kMaxBackupCopies = 8;

// A whole backup text: every usable line is taken, damaged ones are
// counted in DamagedLines, and for a file of this program the rows its
// closing line counts and the file lacks in MissingLines. Ends at a bare
// "e," line or the closing line.
void ReadBackupText(Station& st, std::string_view text);
// The last reading found damaged lines or a file cut short.
bool BackupDamaged(const Station& st);
// Reads the backup of that name (completed in "BAKS" with "BK" unless it is
// the network backup; it becomes FileName). A damaged file, or one with more
// stations than the table holds, is reported once and a copy kept beside
// it; a checkpoint is then asked for.
void ReadBackup(Station& st, const std::string& name);

}  // namespace tavro
