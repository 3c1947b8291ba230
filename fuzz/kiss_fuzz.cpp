// Arbitrary bytes from a KISS TNC on a serial line: framed, decoded as
// AX.25, turned into monitored lines by the link and read by the station.
// The frames are also decoded alone, and a decoded frame must encode and
// decode to itself.
#include <cstdlib>

#include "fuzz_station.h"
#include "link_feed.h"
#include "platform/links/ax25.h"
#include "platform/links/kiss.h"
#include "platform/links/kiss_link.h"

using tavro::fuzz::FuzzStation;

namespace {

void CheckFrames(const std::string& bytes) {
  tavro::KissDecoder decoder;
  tavro::KissFrame frame;
  for (char c : bytes) {
    if (!tavro::KissFeed(decoder, static_cast<uint8_t>(c), &frame)) continue;
    tavro::UiFrame ui;
    if (!tavro::DecodeUiFrame(frame.data, &ui)) continue;
    const std::string line = tavro::MonitorLine(ui);
    tavro::UiFrame back;
    tavro::Ax25Address check;
    bool encodable = tavro::ParseAddress(tavro::AddressText(ui.source), &check) &&
                     tavro::ParseAddress(tavro::AddressText(ui.dest), &check);
    for (const tavro::Ax25Address& d : ui.digis) encodable = encodable && tavro::ParseAddress(tavro::AddressText(d), &check);
    if (!encodable) continue;
    if (!tavro::DecodeUiFrame(tavro::EncodeUiFrame(ui), &back) || tavro::MonitorLine(back) != line) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = tavro::fuzz::Bytes(data, size);
  CheckFrames(bytes);
  FuzzStation f;
  auto transport = std::make_unique<tavro::test::FakeSerial>();
  tavro::test::FakeSerial* wire = transport.get();
  tavro::KissLink link(f.ts.fake.clock, std::move(transport), "kiss:/dev/fuzz", false);
  link.Open({});
  wire->Feed(bytes);
  tavro::fuzz::ReceiveFromPort(f.st, link, 2000);
  // Only a TNC-2 serial TNC announces connections.
  if (tavro::fuzz::TerminalStarted(f.st)) std::abort();
  link.Close();
  return 0;
}
