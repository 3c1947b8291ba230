/*
 * Builds the copy's name from the path's folder and stem plus a clock stamp, and thins out earlier
 * copies before writing the new one. The same stem and extension form the pattern that finds those
 * copies. Removal and writing share one RunTrapped call, so a failure in either gives an empty
 * name.
 */
#include "store/backup_copies.h"

#include <algorithm>
#include <vector>

#include "core/error_trap.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/files.h"

namespace tavro {

namespace {

// "MM-DD-YYYY" and "HH:MM:SS" as "YYYYMMDD-HHMMSS": names sort by age.
std::string SortableStamp(const Clock& clock) {
  const std::string date = clock.Date();
  std::string time = clock.Time();
  time.erase(std::remove(time.begin(), time.end(), ':'), time.end());
  return Mid(date, 7, 4) + Mid(date, 1, 2) + Mid(date, 4, 2) + "-" + Left(time, 6);
}

// Folder part (with its separator) and the name without its extension.
void SplitName(const std::string& path, std::string& folder, std::string& stem) {
  const size_t sep = path.find_last_of("\\/");
  folder = sep == std::string::npos ? "" : path.substr(0, sep + 1);
  stem = path.substr(folder.size());
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
}

void RemoveOldest(Files& files, const std::string& folder, const std::string& pattern) {
  std::vector<std::string> kept = files.List(folder + pattern);
  std::sort(kept.begin(), kept.end());
  // Leaves room for the copy about to be written: of 7 names the first three go, 4 stay, and the
  // new one makes 5.
  for (size_t i = 0; i + kKeptBackupCopies <= kept.size(); ++i) files.Remove(folder + kept[i]);
}

}  // namespace

std::string KeepBackupCopy(Station& st, Files& files, const std::string& path, std::string_view text,
                           const std::string& extension) {
  std::string folder, stem;
  SplitName(path, folder, stem);
  const std::string copy = folder + stem + "-" + SortableStamp(*st.platform.clock) + "." + extension;
  const bool kept = RunTrapped(st, [&] {
    // A copy made within the same second has the same name and is written over, so no older one
    // goes.
    if (!files.Exists(copy)) RemoveOldest(files, folder, stem + "-*." + extension);
    files.Write(copy, text);
  });
  return kept ? copy : std::string();
}

}  // namespace tavro
