/*
 * Gives DOS-style file access confined to one folder, root_. SplitPath vets a path as text,
 * Resolve matches it entry by entry without regard to case, and CheckInside tests what exists
 * against root_ after links are followed; the operations then work on the resulting folder and
 * leaf. Write fills a temporary file and renames it over the target, and the clean-up routines
 * know such files by their name pattern. Failures are thrown as PlatformError. OpenFolder makes a
 * separate object with a root of its own, which may lie elsewhere.
 */
#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/error.h"

namespace tavro {

namespace {

[[noreturn]] void Fail(int code, std::string_view path, const char* what) {
  throw PlatformError(code, std::string(what) + ": " + std::string(path));
}

// The components of a DOS-style relative path; refuses anything that could
// name a place outside the working directory.
std::vector<std::string> SplitPath(std::string_view path) {
  if (path.empty()) Fail(errc::kBadFileName, path, "empty file name");
  if (path.front() == '/' || path.front() == '\\') Fail(errc::kBadFileName, path, "absolute path");
  std::vector<std::string> parts;
  std::string part;
  // Ends one component. Empty ones and "." vanish, so "SUB//./LOG.TXT" gives SUB and LOG.TXT; ".."
  // is refused even where the path as a whole would stay inside.
  auto flush = [&] {
    if (part == "..") Fail(errc::kBadFileName, path, "path leaves the working directory");
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  };
  for (char c : path) {
    if (c == ':') Fail(errc::kBadFileName, path, "drive or device name");
    // The system calls take C strings and would cut the name at this byte.
    if (c == '\0') Fail(errc::kBadFileName, path, "bad file name");
    if (c == '/' || c == '\\') {
      flush();
    } else {
      part += c;
    }
  }
  flush();
  return parts;
}

bool IsDir(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegular(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of folder that matches name: the exact spelling first, else the
// first that differs only in case. Empty when there is none.
std::string FindEntry(const std::string& folder, const std::string& name) {
  struct stat st {};
  // lstat does not follow links, so a link that leads nowhere still counts as an entry, and
  // CheckInside can then refuse it.
  if (lstat((folder + "/" + name).c_str(), &st) == 0) return name;
  // Entries are sorted, so among several spellings the same one is picked each time.
  for (const std::string& e : Entries(folder)) {
    if (strcasecmp(e.c_str(), name.c_str()) == 0) return e;
  }
  return {};
}

constexpr int kTempSuffix = 6;  // the XXXXXX of mkstemp
// Temporary files younger than this are left alone by RemoveStaleTemporaries.
constexpr double kStaleSeconds = 60;

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A DOS-style name as the program writes them: capitals, digits and "_",
// up to 8 characters and an extension of up to 3.
bool IsOwnFileName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot), ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  auto plain = [](std::string_view s, size_t most) {
    return s.size() <= most &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
  };
  // "LOG.TXT" and "A_1" pass. "log.txt" fails for its small letters, "LOG." for its empty
  // extension, and "A.B.C" because the second dot falls into the extension.
  return !base.empty() && plain(base, 8) && plain(ext, 3) && (dot == std::string_view::npos || !ext.empty());
}

// ".NAME.XXXXXX" as Write names its temporary file for NAME; gives NAME.
std::string TemporaryTarget(const std::string& entry) {
  // The shortest match is a dot, one character, a dot and the six of the suffix. For
  // ".LOG.TXT.a1B2c3", 15 long, the second dot is sought at 8, and the 7 characters between give
  // "LOG.TXT".
  if (entry.size() < 3 + kTempSuffix || entry.front() != '.') return {};
  const size_t dot = entry.size() - kTempSuffix - 1;
  if (entry[dot] != '.' || !std::all_of(entry.begin() + static_cast<long>(dot) + 1, entry.end(), IsAlnum)) return {};
  return entry.substr(1, dot - 1);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a failure, or the loop might never end.
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Temporary files of earlier writes of the same file that a kill cut off
// (".NAME.XXXXXX"); the write that just finished replaces what they held.
void RemoveStaleTemps(const std::string& folder, const std::string& leaf) {
  const std::string prefix = "." + leaf + ".";
  for (const std::string& e : Entries(folder)) {
    // The length must match exactly: for LOG the temporary name has 11 characters, so
    // ".LOG.TXT.a1B2c3", which belongs to LOG.TXT, is not touched.
    if (e.size() == prefix.size() + 6 && e.compare(0, prefix.size(), prefix) == 0) unlink((folder + "/" + e).c_str());
  }
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Puts the rename itself on disk, so that it outlasts a power cut. Errors are ignored, since the
  // file is already in place.
  fsync(fd);
  close(fd);
}

}  // namespace

PosixFiles::PosixFiles(const std::string& root) {
  char buf[PATH_MAX];
  // The root is kept absolute and free of links, which lets CheckInside compare paths as plain
  // text.
  if (!realpath(root.c_str(), buf) || !IsDir(buf)) Fail(errc::kPathNotFound, root, "no such folder");
  root_ = buf;
}

void PosixFiles::CheckInside(const std::string& host_path, std::string_view path) const {
  char buf[PATH_MAX];
  if (!realpath(host_path.c_str(), buf)) Fail(errc::kBadFileName, path, "broken link");
  std::string real = buf;
  // A shared beginning is not enough: with root /data/a, the path /data/ab must fail, so a slash
  // has to follow. The root "/" ends in its slash already and is excepted.
  bool inside = real == root_ || (real.size() > root_.size() && real.compare(0, root_.size(), root_) == 0 &&
                                  (root_ == "/" || real[root_.size()] == '/'));
  if (!inside) Fail(errc::kBadFileName, path, "path leaves the working directory");
}

std::unique_ptr<Files> PosixFiles::OpenFolder(std::string_view folder) {
  std::string host(folder);
  if (host.empty() || host.find('\0') != std::string::npos) Fail(errc::kPathNotFound, folder, "no such folder");
  // A relative folder starts at root_, an absolute one is taken as it is; the constructor then
  // checks that it exists.
  if (host.front() != '/') host = root_ + "/" + host;
  return std::make_unique<PosixFiles>(host);
}

// Finds the real spelling of each component. The folders on the way must exist, but the last name
// may be missing: exists is then false and leaf keeps the caller's spelling, ready for creating
// the file.
PosixFiles::Resolved PosixFiles::Resolve(std::string_view path) const {
  std::vector<std::string> parts = SplitPath(path);
  if (parts.empty()) Fail(errc::kBadFileName, path, "no file name");
  Resolved r;
  r.folder = root_;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    std::string entry = FindEntry(r.folder, parts[i]);
    std::string next = r.folder + "/" + entry;
    if (entry.empty() || !IsDir(next)) Fail(errc::kPathNotFound, path, "path not found");
    // Checked at each level, so a link that leads out is refused before anything below it is
    // looked up.
    CheckInside(next, path);
    r.folder = next;
  }
  std::string entry = FindEntry(r.folder, parts.back());
  r.exists = !entry.empty();
  // Taking the spelling found on disk makes a write to "log.txt" reach an existing "LOG.TXT"
  // instead of making a second file.
  r.leaf = r.exists ? entry : parts.back();
  if (r.exists) CheckInside(r.folder + "/" + r.leaf, path);
  return r;
}

std::string PosixFiles::HostPath(std::string_view path) const {
  Resolved r = Resolve(path);
  return r.folder + "/" + r.leaf;
}

// One less than npos, because ReadUpTo adds 1 to the limit and npos itself would wrap to 0.
std::string PosixFiles::Read(std::string_view path) { return ReadUpTo(path, std::string::npos - 1); }

// Reads one byte more than limit when the file has it, so a caller can tell that the file is
// longer: with limit 100, a file of 250 bytes gives 101.
std::string PosixFiles::ReadUpTo(std::string_view path, size_t limit) {
  Resolved r = Resolve(path);
  std::string host = r.folder + "/" + r.leaf;
  if (!r.exists || IsDir(host)) Fail(errc::kFileNotFound, path, "file not found");
  // O_NONBLOCK keeps the open from hanging on a named pipe without a writer. The type is then
  // tested on the open descriptor, so it holds for the very file that is read.
  int fd = open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail(errno == ENOENT ? errc::kFileNotFound : errc::kDeviceIo, path, "cannot open");
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Fail(errc::kBadFileName, path, "not a regular file");
  }
  std::string data;
  char buf[65536];
  while (data.size() <= limit) {
    const size_t want = std::min(sizeof buf, limit + 1 - data.size());
    ssize_t n = read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      Fail(errc::kDeviceIo, path, "read error");
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return data;
}

void PosixFiles::Write(std::string_view path, std::string_view data) {
  Resolved r = Resolve(path);
  std::string target = r.folder + "/" + r.leaf;
  if (r.exists && IsDir(target)) Fail(errc::kDeviceIo, path, "is a folder");
  if (r.exists) {
    // Write through a link (already checked to stay inside) to its file.
    char buf[PATH_MAX];
    // A rename onto the link would replace the link itself with a plain file.
    if (realpath(target.c_str(), buf)) target = buf;
  }
  std::string folder = target.substr(0, target.rfind('/'));
  // The temporary file sits beside the target because rename cannot cross file systems. The
  // leading dot hides it from List.
  std::string temp = folder + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) Fail(errc::kDeviceIo, path, "cannot create");
  struct stat old {};
  // mkstemp creates the file for its owner alone, so the old file's mode is carried over, or 0644
  // given to a new one.
  fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  // The data must be on disk before the rename, or a crash could leave the name pointing at an
  // incomplete file. Until the rename the old content stays untouched.
  bool ok = WriteAll(fd, data) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    Fail(errc::kDeviceIo, path, "write error");
  }
  RemoveStaleTemps(folder, target.substr(target.rfind('/') + 1));
  SyncFolder(folder);
}

void PosixFiles::Append(std::string_view path, std::string_view data) {
  Resolved r = Resolve(path);
  std::string host = r.folder + "/" + r.leaf;
  if (r.exists && IsDir(host)) Fail(errc::kDeviceIo, path, "is a folder");
  int fd = open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail(errc::kDeviceIo, path, "cannot open");
  struct stat before {};
  // The size before the write is where ftruncate cuts the file if the write fails midway.
  fstat(fd, &before);
  if (!WriteAll(fd, data)) {
    // Leave the file as it was rather than with half a record.
    bool restored = ftruncate(fd, before.st_size) == 0;
    (void)restored;
    close(fd);
    Fail(errc::kDeviceIo, path, "write error");
  }
  if (close(fd) != 0) Fail(errc::kDeviceIo, path, "write error");
}

bool PosixFiles::Exists(std::string_view path) {
  try {
    return Resolve(path).exists;
  } catch (const PlatformError& e) {
    // A missing folder on the way simply means no; a malformed or outside path still throws.
    if (e.code() == errc::kPathNotFound) return false;
    throw;
  }
}

std::vector<std::string> PosixFiles::List(std::string_view pattern) {
  std::vector<std::string> out;
  std::string folder = root_;
  std::string leaf = "*";
  size_t cut = pattern.find_last_of("/\\");
  if (cut != std::string_view::npos) {
    try {
      folder = HostPath(pattern.substr(0, cut));
    } catch (const PlatformError& e) {
      if (e.code() == errc::kPathNotFound) return out;
      throw;
    }
    if (!IsDir(folder)) return out;
    CheckInside(folder, pattern);
    if (cut + 1 < pattern.size()) leaf = std::string(pattern.substr(cut + 1));
  } else if (!pattern.empty()) {
    SplitPath(pattern);  // refuses drive letters and the like
    leaf = std::string(pattern);
  }
  for (const std::string& e : Entries(folder)) {
    // Names with a leading dot are left out, among them the temporary files of Write.
    if (e.front() != '.' && MatchesPattern(e, leaf) && IsRegular(folder + "/" + e)) out.push_back(e);
  }
  return out;
}

void PosixFiles::Remove(std::string_view path) {
  Resolved r = Resolve(path);
  if (!r.exists) Fail(errc::kFileNotFound, path, "file not found");
  std::string host = r.folder + "/" + r.leaf;
  // rmdir takes only an empty folder, so one with content ends in the error below.
  int rc = IsDir(host) ? rmdir(host.c_str()) : unlink(host.c_str());
  if (rc != 0) Fail(errc::kDeviceIo, path, "cannot remove");
}

void PosixFiles::Rename(std::string_view from, std::string_view to) {
  Resolved a = Resolve(from);
  if (!a.exists) Fail(errc::kFileNotFound, from, "file not found");
  Resolved b = Resolve(to);
  std::string src = a.folder + "/" + a.leaf;
  std::string dst = b.folder + "/" + b.leaf;
  // An existing file at the destination is replaced without a question.
  if (rename(src.c_str(), dst.c_str()) != 0) Fail(errc::kDeviceIo, to, "cannot rename");
}

// Looks in the root and the folders directly under it, no deeper. The names returned are relative
// to the root, such as "SUB/.LOG.TXT.a1B2c3".
std::vector<std::string> PosixFiles::RemoveStaleTemporaries() {
  std::vector<std::string> removed;
  std::vector<std::string> folders{root_};
  for (const std::string& e : Entries(root_))
    if (IsDir(root_ + "/" + e)) folders.push_back(root_ + "/" + e);
  const time_t now = time(nullptr);
  for (const std::string& folder : folders) {
    for (const std::string& e : Entries(folder)) {
      const std::string target = TemporaryTarget(e);
      if (target.empty()) continue;
      // Only beside a file of ours, or named as the program names its files.
      struct stat info {};
      const std::string host = folder + "/" + e;
      if (!IsOwnFileName(target) && !IsRegular(folder + "/" + target)) continue;
      // lstat looks at the entry itself, so a link with a matching name is kept.
      if (lstat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (difftime(now, info.st_mtime) < kStaleSeconds) continue;  // perhaps a save under way
      if (unlink(host.c_str()) == 0) removed.push_back(folder == root_ ? e : folder.substr(root_.size() + 1) + "/" + e);
    }
  }
  return removed;
}

// Makes one level only, as Resolve needs the folders above to exist. A folder that is already
// there counts as success.
void PosixFiles::MakeDir(std::string_view path) {
  Resolved r = Resolve(path);
  std::string host = r.folder + "/" + r.leaf;
  if (r.exists) {
    if (IsDir(host)) return;
    Fail(errc::kDeviceIo, path, "a file of that name exists");
  }
  if (mkdir(host.c_str(), 0755) != 0) Fail(errc::kDeviceIo, path, "cannot make folder");
}

}  // namespace tavro
