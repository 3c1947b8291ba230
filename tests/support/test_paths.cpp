#include "support/test_paths.h"

#include <filesystem>

namespace tavro::test {

std::string SourceDir() { return TAVRO_SOURCE_DIR; }

std::string SharedPacketsDir() {
  std::filesystem::path dir = std::filesystem::path(TAVRO_SHARED_DIR) / "packets";
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) ? dir.string() : std::string();
}

}  // namespace tavro::test
