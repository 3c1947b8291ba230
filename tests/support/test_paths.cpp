/*
 * Finds the files and programs that tests depend on and reads their content or output. The sample
 * functions build on each other, from folder to file to lines, and each passes a missing item on
 * as an empty result, so a test can skip or print the note instead of failing on an exception.
 */
#include "support/test_paths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavro::test {

std::string SourceDir() { return TAVRO_SOURCE_DIR; }

std::string SharedPacketsDir() {
  std::filesystem::path dir = std::filesystem::path(TAVRO_SHARED_DIR) / "packets";
  // The error_code overload returns false for an unreadable path instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) ? dir.string() : std::string();
}

std::string SamplePacketsFile() {
  const std::string dir = SharedPacketsDir();
  if (dir.empty()) return "";
  const std::string file = dir + "/public-samples.txt";
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

std::vector<std::string> SamplePacketLines() {
  std::vector<std::string> lines;
  const std::string file = SamplePacketsFile();
  if (file.empty()) return lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string MissingSamplesNote() {
  std::error_code ec;
  // Resolves ".." parts for a readable message, and works even if the end of the path does not
  // exist; on an error the unresolved path is shown.
  std::filesystem::path dir = std::filesystem::weakly_canonical(std::filesystem::path(TAVRO_SHARED_DIR) / "packets", ec);
  if (ec) dir = std::filesystem::path(TAVRO_SHARED_DIR) / "packets";
  return "public-samples.txt not found: put the sample packets in " + dir.string() + "/public-samples.txt";
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty PATH entries are skipped. For "/usr/bin:/bin" the first colon is at 8, so the second
    // directory starts at 9 and runs to the end.
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string CommandOutput(const std::string& command, int* status) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int rc = pclose(pipe);
  // This is the raw wait status, so an exit code of 1 reads as 256 on Linux. If popen fails,
  // *status is left untouched.
  if (status) *status = rc;
  return out;
}

}  // namespace tavro::test
