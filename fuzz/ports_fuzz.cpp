// Arbitrary bytes as PORTS.CFG, read as the program reads it; every port
// named is made into its channel (not opened: no network), and the file
// written from what was read reads back the same.
#include <cstdlib>

#include "fuzz_station.h"
#include "platform/posix/uri.h"
#include "platform/serial.h"
#include "store/ports_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tavro::test::FakeClock clock;
  tavro::test::MemoryFiles files;
  files.Write(tavro::kPortsFileName, tavro::fuzz::Bytes(data, size));
  const tavro::PortUris uris = tavro::LoadPortUris(files);
  for (const std::string& uri : uris) {
    std::unique_ptr<tavro::SerialChannel> channel = tavro::MakeSerialChannel(uri, clock);
    channel->Describe();
    tavro::HostPort peer;
    tavro::ParseHostPort(uri, peer);
    tavro::SplitQuery(uri);
  }
  if (tavro::ParsePortUris(tavro::PortUrisText(uris)) != uris) std::abort();
  return 0;
}
