// A serial channel: the COM ports of the program, whatever carries them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tavro {

struct SerialSettings {
  int baud = 9600;
  char parity = 'N';  // N, E, O
  int data_bits = 8;
  int stop_bits = 1;
};

// How a network link stands, for the status line. A local port (a serial
// device, a replay) is kLocal.
struct LinkStatus {
  enum class Kind { kLocal, kConnecting, kUp, kDown };
  Kind kind = Kind::kLocal;
  int retry_s = 0;  // kDown: seconds to the next try
  std::string why;  // kDown: the last failure; receive_only: why nothing can go out
  // The link is up for listening but takes nothing to send (an APRS-IS
  // login without a verified passcode).
  bool receive_only = false;
};

struct ModemStatus {
  bool dsr = false;
  bool cts = false;
  bool dcd = false;
  bool ri = false;
};

class SerialChannel {
 public:
  virtual ~SerialChannel() = default;
  // Opens (or re-opens with new settings); throws PlatformError(57) on failure.
  virtual void Open(const SerialSettings& settings) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Bytes received and buffered; reading the transport without blocking.
  virtual int BytesWaiting() = 0;
  // Up to max buffered bytes, without blocking.
  virtual std::string Read(int max) = 0;
  virtual void Write(std::string_view bytes) = 0;
  virtual void SetModemControl(bool dtr, bool rts) = 0;
  virtual ModemStatus GetModemStatus() = 0;
  // For the idle wait: a descriptor that becomes readable when bytes come
  // (-1 when none), and the seconds until the channel has bytes by itself
  // (a replay's next line; negative when never).
  virtual int WaitFd() const { return -1; }
  virtual double SecondsUntilData() const { return -1; }
  // The far end takes commands at once (an emulated TNC, a replay), so
  // the pauses a hardware TNC needs between commands are left out.
  virtual bool TakesCommandsAtOnce() const { return false; }
  virtual LinkStatus Link() const { return {}; }
  // Whole lines the channel itself dropped because the program did not
  // read them in time (an emulated TNC's bounded output).
  virtual long LinesDropped() const { return 0; }
  // The channel keeps what the program has not read yet and loses nothing
  // by waiting (a replay file): its reader takes only what it has room for
  // instead of dropping the rest.
  virtual bool KeepsUnread() const { return false; }
  // A short description for the status row ("tcp://host:port").
  virtual std::string Describe() const = 0;
  // False for a port the operator has not set up at all.
  virtual bool IsConfigured() const { return true; }
  // True when a "*** CONNECTED" line on this channel comes from a TNC-2
  // text TNC of its own; an emulated TNC or a replayed log only passes on
  // text heard from others.
  virtual bool CarriesConnectNotices() const { return true; }
  // False for a link to the internet (an APRS-IS server): what goes out on
  // it reaches no radio, so no digipeater can ever repeat it.
  virtual bool ReachesRadio() const { return true; }
};

// A channel for a port URI: a device path, tcp://host:port, replay:FILE...
// Unknown forms give a channel whose Open throws PlatformError(57).
std::unique_ptr<SerialChannel> MakeSerialChannel(const std::string& uri);

// Why a port URI cannot name a channel ("" when it is well formed; an empty
// URI is an unset port and well formed too). Whether it opens is another
// matter: that is known only when it is tried.
std::string PortUriProblem(const std::string& uri);

class Clock;
// The same, with the clock that times replays and reconnect back-off (the
// one-argument form uses the machine's clock). The clock must outlive the
// channel.
std::unique_ptr<SerialChannel> MakeSerialChannel(const std::string& uri, const Clock& clock);

}  // namespace tavro
