#include "store/ports_file.h"

#include "core/text.h"
#include "platform/error.h"
#include "platform/files.h"

namespace tavro {

std::string PortUrisText(const PortUris& uris) {
  std::string text = "# What each COM port of TAVRO is: a serial device, tcp://, kiss-tcp://,\r\n"
                     "# kiss:DEVICE?baud=N, aprs-is://host:port?filter=... or replay:FILE\r\n";
  for (int n = 1; n <= 4; ++n)
    if (!uris[static_cast<size_t>(n)].empty()) text += "COM" + NumText(n) + "=" + uris[static_cast<size_t>(n)] + "\r\n";
  return text;
}

PortUris ParsePortUris(const std::string& text) {
  PortUris uris;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (UCase(Left(line, 3)) != "COM" || CharAt(line, 5) != '=') continue;
    int n = IVal(Mid(line, 4, 1));
    if (n >= 1 && n <= 4) uris[static_cast<size_t>(n)] = Trim(Mid(line, 6));
  }
  return uris;
}

PortUris LoadPortUris(Files& files, std::string* problem) {
  try {
    return ParsePortUris(files.Read(kPortsFileName));
  } catch (const PlatformError& e) {
    if (problem && e.code() != errc::kFileNotFound) *problem = e.what();
    return {};
  }
}

void SavePortUris(Files& files, const PortUris& uris) { files.Write(kPortsFileName, PortUrisText(uris)); }

}  // namespace tavro
