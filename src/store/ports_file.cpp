/*
 * Keeps the port links and the web view's address together in one text file of "NAME=value" lines.
 * The parse functions work on text alone and pass over lines they do not know, while the load
 * functions read the file first. A save rewrites the whole file, so it reads the HTTP address back
 * beforehand to carry it over.
 */
#include "store/ports_file.h"

#include "core/text.h"
#include "platform/error.h"
#include "platform/files.h"

namespace tavro {

namespace {

std::string ReadOrEmpty(Files& files, std::string* problem) {
  try {
    return files.Read(kPortsFileName);
  } catch (const PlatformError& e) {
    // A file that does not exist yet is a normal start, so only other errors are reported, and
    // only to a caller that gave a place for them.
    if (problem && e.code() != errc::kFileNotFound) *problem = e.what();
    return {};
  }
}

template <class Take>
void EachLine(const std::string& text, Take take) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    take(Trim(text.substr(start, end - start)));
    // This steps over one byte, so CR LF yields an extra empty line, which matches neither parser.
    start = end + 1;
  }
}

}  // namespace

std::string PortUrisText(const PortUris& uris, const std::string& http) {
  std::string text = "# What each COM port of TAVRO is: a serial device, tcp://, kiss-tcp://,\r\n"
                     "# kiss:DEVICE?baud=N, aprs-is://host:port?filter=... or replay:FILE\r\n";
  for (int n = 1; n <= 4; ++n)
    if (!uris[static_cast<size_t>(n)].empty()) text += "COM" + NumText(n) + "=" + uris[static_cast<size_t>(n)] + "\r\n";
  if (!http.empty()) text += "# The web view: HTTP=[ADDR:]PORT (another address than 127.0.0.1 needs TAVRO_HTTP_TOKEN)\r\nHTTP=" + http + "\r\n";
  return text;
}

PortUris ParsePortUris(const std::string& text) {
  PortUris uris;
  EachLine(text, [&](const std::string& line) {
    // "COM12=" is passed over, because its fifth character is "2" and not "=".
    if (UCase(Left(line, 3)) != "COM" || CharAt(line, 5) != '=') return;
    int n = IVal(Mid(line, 4, 1));
    // A later line for the same port replaces the earlier one.
    if (n >= 1 && n <= 4) uris[static_cast<size_t>(n)] = Trim(Mid(line, 6));
  });
  return uris;
}

std::string ParseHttpLine(const std::string& text) {
  std::string http;
  EachLine(text, [&](const std::string& line) {
    if (UCase(Left(line, 5)) == "HTTP=") http = Trim(Mid(line, 6));
  });
  return http;
}

std::string LoadHttpAddress(Files& files) { return ParseHttpLine(ReadOrEmpty(files, nullptr)); }

PortUris LoadPortUris(Files& files, std::string* problem) { return ParsePortUris(ReadOrEmpty(files, problem)); }

void SavePortUris(Files& files, const PortUris& uris) {
  files.Write(kPortsFileName, PortUrisText(uris, LoadHttpAddress(files)));
}

}  // namespace tavro
