/*
 * Completes a bare data file name with folder and extension, as a returned string or in place on
 * the shared FileName.
 */
#include "store/file_path.h"

#include "core/station.h"
#include "core/text.h"

namespace tavro {

std::string CompleteFilePath(std::string_view name, std::string_view folder, std::string_view extension) {
  std::string path(name);
  // The search starts at the third character, so the dots of a leading ".." do not count as an
  // extension.
  if (!path.empty() && Instr(path, ".", 3) == 0) path += "." + std::string(extension);
  if (Mid(path, 2, 1) == ":" || Left(path, 1) == "\\" || Left(path, 2) == "..") return path;
  return std::string(folder) + "\\" + path;
}

void MakeFilePath(Station& st, std::string_view folder, std::string_view extension) {
  st.core.FileName = CompleteFilePath(st.core.FileName, folder, extension);
}

bool IsMainBackupName(std::string_view name) { return UCase(Right(name, 9)) == "BACKUP.BK"; }

}  // namespace tavro
