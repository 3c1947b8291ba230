// What each COM port is (a device path or a link URI), remembered in the
// working directory so the operator names it once.
#pragma once

#include <array>
#include <string>

namespace tavro {

class Files;

// COM1..COM4 at indices 1..4; "" when not set.
using PortUris = std::array<std::string, 5>;

inline constexpr const char* kPortsFileName = "PORTS.CFG";

// Reads "COMn=URI" lines; a missing or damaged file gives empty entries.
// A file that is there but cannot be read (not a regular file, say) also
// sets *problem to why.
PortUris LoadPortUris(Files& files, std::string* problem = nullptr);
void SavePortUris(Files& files, const PortUris& uris);
// The text of the file.
std::string PortUrisText(const PortUris& uris);
PortUris ParsePortUris(const std::string& text);

}  // namespace tavro
