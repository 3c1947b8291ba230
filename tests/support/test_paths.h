// Where tests find the source tree and the shared sample packets.
#pragma once

#include <filesystem>
#include <string>

namespace tavro::test {

std::string SourceDir();
// The folder of public sample packets, or "" when it is not there.
std::string SharedPacketsDir();
// Whether a program of that name is on the PATH.
bool OnPath(const std::string& program);
// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace tavro::test
