// Names of the data files: a bare name gains its folder and extension.
#pragma once

#include <string>
#include <string_view>

namespace tavro {

struct Station;

// "BACKUP" in "BAKS" with "BK" is "BAKS\BACKUP.BK"; a name with a drive, a
// leading "\" or ".." is left as it is (the file layer refuses it later).
std::string CompleteFilePath(std::string_view name, std::string_view folder, std::string_view extension);
// The same on the shared FileName.
void MakeFilePath(Station& st, std::string_view folder, std::string_view extension);
// True when the name ends in "BACKUP.BK", whatever its case.
bool IsMainBackupName(std::string_view name);

}  // namespace tavro
