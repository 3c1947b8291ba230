#include "app/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tavro {

namespace fs = std::filesystem;

std::string FindDataDir(const std::string& override, const std::string& exe, const std::string& built_in) {
  if (!override.empty()) return override;
  if (!exe.empty()) {
    const fs::path installed = fs::path(exe).parent_path().parent_path() / "share" / "tavro";
    std::error_code ec;
    // SYSTEM holds the symbol names every station reads: a share/tavro
    // without it is not ours.
    if (fs::is_directory(installed / "SYSTEM", ec)) return installed.string();
  }
  return built_in;
}

std::string DataDir() {
  const char* env = std::getenv(kDataDirVariable);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return FindDataDir(env ? env : "", ec ? std::string() : exe.string(), TAVRO_DATA_DIR);
}

}  // namespace tavro
