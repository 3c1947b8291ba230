/*
 * Builds the serial channel that a port URI names. MakeSerialChannel picks a maker by prefix, and
 * the maker cuts the prefix off and parses the rest. A form it refuses becomes an
 * UnavailableChannel that carries the reason, never a null pointer. PortUriProblem relies on this:
 * it builds a channel and looks at its type.
 */
#include <cmath>
#include <cstdlib>

#include "platform/links/aprs_is_link.h"
#include "platform/links/gpsd_link.h"
#include "platform/links/kiss_link.h"
#include "platform/posix/real_clock.h"
#include "platform/posix/replay_channel.h"
#include "platform/posix/tcp_channel.h"
#include "platform/posix/tty_channel.h"
#include "platform/posix/unavailable_channel.h"
#include "platform/posix/uri.h"
#include "platform/serial.h"

namespace tavro {

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

std::unique_ptr<SerialChannel> Unavailable(const std::string& uri, const std::string& why) {
  return std::make_unique<UnavailableChannel>(WithoutControls(uri), why);
}

std::unique_ptr<SerialChannel> MakeTcp(const std::string& uri) {
  HostPort peer;
  if (!ParseHostPort(uri.substr(6), peer)) return Unavailable(uri, "expected tcp://host:port");
  return std::make_unique<TcpChannel>(peer);
}

std::unique_ptr<SerialChannel> MakeReplay(const std::string& uri, const Clock& clock) {
  UriParts parts = SplitQuery(uri.substr(7));
  if (parts.body.empty()) return Unavailable(uri, "expected replay:FILE?speed=N&loop=1");
  double speed = 1;
  if (parts.query.count("speed")) {
    const std::string& text = parts.query["speed"];
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so "2x" leaves end on the "x" and is
    // refused. Empty text leaves end on the terminator and needs its own test.
    speed = std::strtod(text.c_str(), &end);
    // "inf", "nan" or 1e308 would have every line due at once, for ever.
    if (text.empty() || *end != '\0' || !std::isfinite(speed) || speed < ReplayChannel::kMinSpeed ||
        speed > ReplayChannel::kMaxSpeed)
      return Unavailable(uri, "replay speed must be a number from 0.001 to 1000");
  }
  // Only the exact text "1" turns looping on; "loop=yes" leaves it off.
  bool loop = parts.query.count("loop") && parts.query["loop"] == "1";
  return std::make_unique<ReplayChannel>(clock, parts.body, speed, loop);
}

std::unique_ptr<SerialChannel> MakeKissTcp(const std::string& uri, const Clock& clock) {
  HostPort peer;
  if (!ParseHostPort(uri.substr(11), peer)) return Unavailable(uri, "expected kiss-tcp://host:port");
  return std::make_unique<KissLink>(clock, std::make_unique<TcpChannel>(peer), uri, true);
}

std::unique_ptr<SerialChannel> MakeKissSerial(const std::string& uri, const Clock& clock) {
  UriParts parts = SplitQuery(uri.substr(5));
  if (!StartsWith(parts.body, "/dev/")) return Unavailable(uri, "expected kiss:/dev/DEVICE?baud=N");
  // atoi gives 0 for text that is no number, so a missing, unreadable, zero or negative speed all
  // reach KissLink as 0.
  int baud = parts.query.count("baud") ? std::atoi(parts.query["baud"].c_str()) : 0;
  return std::make_unique<KissLink>(clock, std::make_unique<TtyChannel>(parts.body), WithoutControls(uri), false,
                                    baud > 0 ? baud : 0);
}

std::unique_ptr<SerialChannel> MakeAprsIs(const std::string& uri, const Clock& clock) {
  UriParts parts = SplitQuery(uri.substr(10));
  HostPort server;
  if (!ParseHostPort(parts.body, server)) return Unavailable(uri, "expected aprs-is://host:port?filter=...");
  return std::make_unique<AprsIsLink>(clock, server, parts.query["filter"]);
}

std::unique_ptr<SerialChannel> MakeGpsd(const std::string& uri, const Clock& clock) {
  HostPort daemon;
  if (!ParseHostPort(uri.substr(7), daemon)) return Unavailable(uri, "expected gpsd://host:port");
  return std::make_unique<GpsdLink>(clock, daemon);
}

// "/dev/ttyUSB0?baud=4800": the speed in the URI replaces the program's.
std::unique_ptr<SerialChannel> MakeTty(const std::string& uri) {
  UriParts parts = SplitQuery(uri);
  // Read as for kiss:, with 0 when the URI gives no usable speed. No /dev/ path is refused here,
  // so PortUriProblem finds nothing wrong with one beyond control characters.
  const int baud = parts.query.count("baud") ? std::atoi(parts.query["baud"].c_str()) : 0;
  return std::make_unique<TtyChannel>(parts.body, baud > 0 ? baud : 0);
}

}  // namespace

std::unique_ptr<SerialChannel> MakeSerialChannel(const std::string& uri, const Clock& clock) {
  if (StartsWith(uri, "/dev/")) return MakeTty(uri);
  if (StartsWith(uri, "gpsd://")) return MakeGpsd(uri, clock);
  if (StartsWith(uri, "tcp://")) return MakeTcp(uri);
  if (StartsWith(uri, "replay:")) return MakeReplay(uri, clock);
  if (StartsWith(uri, "kiss-tcp://")) return MakeKissTcp(uri, clock);
  if (StartsWith(uri, "kiss:")) return MakeKissSerial(uri, clock);
  if (StartsWith(uri, "aprs-is://")) return MakeAprsIs(uri, clock);
  // An unset port is an UnavailableChannel too, but marked as unset to tell it from a malformed
  // URI.
  if (uri.empty()) {
    auto unset = std::make_unique<UnavailableChannel>("port", "not configured");
    unset->MarkUnset();
    return unset;
  }
  return Unavailable(uri, "unknown port form (use /dev/..., tcp://, kiss-tcp://, kiss:, aprs-is://, gpsd:// or replay:)");
}

std::string PortUriProblem(const std::string& uri) {
  // Must come before the type test below, which would report an unset port as a problem.
  if (uri.empty()) return "";
  if (WithoutControls(uri) != uri) return "control characters in the port name";
  const std::unique_ptr<SerialChannel> channel = MakeSerialChannel(uri);
  const auto* unusable = dynamic_cast<const UnavailableChannel*>(channel.get());
  // The reason is copied into the returned string before the channel that holds it is destroyed.
  return unusable ? unusable->reason() : "";
}

std::unique_ptr<SerialChannel> MakeSerialChannel(const std::string& uri) {
  // Static because channels may hold on to the clock after this call returns; a plain local would
  // be gone by then.
  static const RealClock clock;
  return MakeSerialChannel(uri, clock);
}

}  // namespace tavro
