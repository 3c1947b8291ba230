// Files of the working directory on a POSIX file system.
//
// DOS-style relative paths are resolved one component at a time against
// what exists, ignoring case; a new file or folder keeps the name as given
// inside the existing (case-resolved) folder. Nothing outside the root is
// ever reached: absolute paths, drive letters, ".." and symbolic links that
// lead out fail with PlatformError(64).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tavro {

class PosixFiles : public Files {
 public:
  // root must be an existing folder; PlatformError(76) otherwise.
  explicit PosixFiles(const std::string& root);

  // A FIFO, device or socket in a file's place is refused with
  // PlatformError(64) ("not a regular file") instead of being waited on.
  std::string Read(std::string_view path) override;
  std::string ReadUpTo(std::string_view path, size_t limit) override;
  void Write(std::string_view path, std::string_view data) override;
  void Append(std::string_view path, std::string_view data) override;
  // True for an existing file or folder.
  bool Exists(std::string_view path) override;
  // Plain files only, sorted; a missing folder lists nothing.
  std::vector<std::string> List(std::string_view pattern) override;
  void Remove(std::string_view path) override;
  // Replaces an existing target, as rename() does.
  void Rename(std::string_view from, std::string_view to) override;
  // An existing folder is fine.
  void MakeDir(std::string_view path) override;
  // PlatformError(76) when the folder does not exist.
  std::unique_ptr<Files> OpenFolder(std::string_view folder) override;

  // The host path a DOS path names (for tools and tests); the leaf need not
  // exist, its folder must (76 otherwise).
  std::string HostPath(std::string_view path) const;
  const std::string& root() const { return root_; }

  // Removes what saves cut short left behind (".NAME.XXXXXX" beside NAME,
  // older than a minute) in the root and its folders; the names removed.
  std::vector<std::string> RemoveStaleTemporaries();

 private:
  struct Resolved {
    std::string folder;  // host path of the existing folder
    std::string leaf;    // name on disk, or as given when new
    bool exists = false;
  };
  Resolved Resolve(std::string_view path) const;
  void CheckInside(const std::string& host_path, std::string_view path) const;

  std::string root_;
};

}  // namespace tavro
