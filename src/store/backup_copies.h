// Copies of backups kept aside: a damaged one, or one with more stations
// than the table took, before a save writes the smaller tables over it.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

class Files;
struct Station;

// Copies of one file and one kind kept at most; a new one removes the
// oldest.
inline constexpr size_t kKeptBackupCopies = 5;

// Writes the text beside path as NAME-YYYYMMDD-HHMMSS.EXT (NAME is the
// file's name without its extension, the time the clock's); the name
// written, empty when it failed.
std::string KeepBackupCopy(Station& st, Files& files, const std::string& path, std::string_view text,
                           const std::string& extension);

}  // namespace tavro
