// Where tests find the source tree and the shared sample packets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavro::test {

std::string SourceDir();
// The folder of public sample packets, or "" when it is not there.
std::string SharedPacketsDir();
// The public sample packets file, or "" when it is not there.
std::string SamplePacketsFile();
// The lines of the public sample packets (carriage returns dropped); none
// when the file is not there.
std::vector<std::string> SamplePacketLines();
// What a test or benchmark needing the samples says when they are missing.
std::string MissingSamplesNote();
// Whether a program of that name is on the PATH.
bool OnPath(const std::string& program);
// The whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
// What a shell command prints on stdout; its wait status in *status when
// asked for.
std::string CommandOutput(const std::string& command, int* status = nullptr);

}  // namespace tavro::test
