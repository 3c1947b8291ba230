// Where tests find the source tree and the shared sample packets.
#pragma once

#include <string>

namespace tavro::test {

std::string SourceDir();
// The folder of public sample packets, or "" when it is not there.
std::string SharedPacketsDir();

}  // namespace tavro::test
