// Writing the backup of the station's live data, and the saves built on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tavro {

class Files;
struct Station;

// A backup of this program opens with this line ("v," is a tag older
// readers ignore) and ends with "e," + the closing word + the count of each
// counted tag ("e,end c=1 l=3 ..."); a file that opens so and lacks the
// closing line, or whose counts differ, is not whole.
inline constexpr std::string_view kBackupOpeningLine = "v,2";
inline constexpr std::string_view kBackupClosingWord = "end";
inline constexpr std::string_view kBackupCountedTags = "cldstmparnx";

// The whole backup text, sections in their written order.
std::string BackupText(Station& st);
// Writes FileName (already completed) as a backup, replacing it only once
// the new file is whole; sounds the save alert and marks the row.
void WriteBackup(Station& st);
// The save under that name (already completed; it becomes FileName):
// backup, then history and monitor log.
void SaveBackup(Station& st, const std::string& name);
// True when FileName is the network backup (LanPath + "\" + name).
bool IsNetworkName(const Station& st);
// Where FileName lives: the network folder for the network backup, else
// the working directory; path is the name within it.
struct FileTarget {
  std::unique_ptr<Files> folder;  // the network folder, when opened
  Files* files = nullptr;
  std::string path;
};
FileTarget TargetOf(Station& st);

}  // namespace tavro
