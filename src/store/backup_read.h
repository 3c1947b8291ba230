// Reading a backup back into the tables.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// Lines longer than this are damage, not rows.
inline constexpr size_t kLongestBackupLine = 4096;

// One backup line into the tables; "e," returns false (stop reading).
bool ParseBackupLine(Station& st, std::string_view line);
// A whole backup text: every usable line is taken, damaged ones are
// counted in DamagedLines. Ends at an "e," line.
void ReadBackupText(Station& st, std::string_view text);
// Reads the backup of that name (completed in "BAKS" with "BK" unless it is
// the network backup; it becomes FileName). A damaged file is reported once
// and renamed aside.
void ReadBackup(Station& st, const std::string& name);

}  // namespace tavro
