// Arbitrary bytes from an APRS-IS server over a real loopback connection:
// split into lines by the link and read by the station's receive step. A
// marker line after each input tells when the link has taken all of it.
#include <poll.h>

#include <cstdlib>
#include <memory>

#include "fuzz_station.h"
#include "link_feed.h"
#include "platform/links/aprs_is_link.h"
#include "support/loopback.h"

using tavro::fuzz::FuzzStation;

namespace {

struct Server {
  Server() {
    link = std::make_unique<tavro::AprsIsLink>(clock, tavro::HostPort{"127.0.0.1", listener.port()}, "", "-1");
    link->Open({});
    link->Write("\x03MYCALL N0CALL\rK\r");
    link->Read(link->BytesWaiting());
    peer = listener.Accept();
    if (peer < 0) std::abort();
    tavro::test::ReceiveFrom(peer, 1000, 2000, "\r\n");  // the login
  }
  tavro::test::FakeClock clock;
  tavro::test::LoopbackListener listener;
  std::unique_ptr<tavro::AprsIsLink> link;
  int peer = -1;
};

// What the link hands on for the input, up to and without the marker line.
std::string Exchange(Server& s, const std::string& input, unsigned serial) {
  const std::string marker = "Z9ZZZ>APZ:end" + std::to_string(serial) + "\r\n";
  tavro::test::SendTo(s.peer, input + "\r\n" + marker);
  std::string got;
  for (int tries = 0; tries < 2000; ++tries) {
    got += s.link->Read(s.link->BytesWaiting());
    size_t at = got.find(marker);
    if (at != std::string::npos) return got.substr(0, at);
    pollfd p{s.link->WaitFd(), POLLIN, 0};
    poll(&p, 1, 5);
  }
  std::abort();  // the link stopped taking lines
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Server server;
  static unsigned serial = 0;
  const std::string lines = Exchange(server, tavro::fuzz::Bytes(data, size), ++serial);
  FuzzStation f;
  tavro::test::FakeSerial port;
  port.Open({});
  port.Feed(lines);
  port.connect_notices = server.link->CarriesConnectNotices();
  tavro::fuzz::ReceiveFromPort(f.st, port, 4000);
  // Only a TNC-2 serial TNC announces connections.
  if (tavro::fuzz::TerminalStarted(f.st)) std::abort();
  return 0;
}
