// Files of the working directory, named by DOS-style relative paths.
//
// "MAPS\FOO.MAP" and "maps/foo.map" name the same file: separators of either
// kind, any case. A path never leaves the working directory; one that tries
// (absolute, "..", a drive letter) fails with PlatformError(64).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

class Files {
 public:
  virtual ~Files() = default;
  // The whole file; PlatformError 53 when missing, 76 when its folder is.
  virtual std::string Read(std::string_view path) = 0;
  // At most limit + 1 bytes from the start of the file, so a file larger
  // than any its reader can mean is never held whole; a result longer than
  // limit says there was more. Fails as Read does.
  virtual std::string ReadUpTo(std::string_view path, size_t limit) {
    std::string data = Read(path);
    if (data.size() > limit) data.resize(limit + 1);
    return data;
  }
  // Replaces the file atomically (temporary file, then rename).
  virtual void Write(std::string_view path, std::string_view data) = 0;
  virtual void Append(std::string_view path, std::string_view data) = 0;
  virtual bool Exists(std::string_view path) = 0;
  // Names (as stored) of the files matching a DOS pattern ("MAPS\*.MAP").
  virtual std::vector<std::string> List(std::string_view pattern) = 0;
  virtual void Remove(std::string_view path) = 0;
  virtual void Rename(std::string_view from, std::string_view to) = 0;
  virtual void MakeDir(std::string_view path) = 0;
  // The files of another folder named by the operator (a host path,
  // absolute or relative to this root), with the same rules inside it; null
  // when this backend keeps no other folders (the name is then used here).
  virtual std::unique_ptr<Files> OpenFolder(std::string_view folder) {
    (void)folder;
    return nullptr;
  }
};

// DOS wildcard match, case-insensitive ("*.MAP", "INIT?.TNC").
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace tavro
