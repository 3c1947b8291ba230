// What each COM port is (a device path or a link URI), remembered in the
// working directory so the operator names it once, and where the web view
// listens.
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
// Writes the ports; an HTTP line already in the file is kept.
void SavePortUris(Files& files, const PortUris& uris);
// The text of the file (with an "HTTP=" line when http is given).
std::string PortUrisText(const PortUris& uris, const std::string& http = "");
PortUris ParsePortUris(const std::string& text);

// The web view's "[ADDR:]PORT" from an "HTTP=" line of the file; "" when
// there is none (or no file).
std::string ParseHttpLine(const std::string& text);
std::string LoadHttpAddress(Files& files);

}  // namespace tavro
