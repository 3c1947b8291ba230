// A gpsd daemon seen as a serial GPS ("gpsd://host:port"): on connecting
// the link asks for gpsd's NMEA watch stream and passes on only the NMEA
// sentences, each ended by CR LF, as a GPS on a serial line would send
// them. A lost daemon is tried again with back-off; what the program writes
// to the GPS is dropped (gpsd takes no sentences from clients).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/links/backoff.h"
#include "platform/posix/uri.h"
#include "platform/serial.h"

namespace tavro {

// gpsd's stream cut into lines at CR or LF: the NMEA sentences among them
// are added to ready, each ended CR LF, and the JSON reports left out.
// partial holds a line not yet ended; ready keeps only its newest 64 KiB.
void TakeGpsdLines(std::string_view bytes, std::string& partial, std::string& ready);

class GpsdLink : public SerialChannel {
 public:
  GpsdLink(const Clock& clock, HostPort daemon);

  void Open(const SerialSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  int BytesWaiting() override;
  std::string Read(int max) override;
  void Write(std::string_view) override {}
  void SetModemControl(bool, bool) override {}
  // DSR and DCD are on while the daemon is connected.
  ModemStatus GetModemStatus() override;
  int WaitFd() const override;
  double SecondsUntilData() const override;
  std::string Describe() const override;

  static constexpr const char* kWatch = "?WATCH={\"enable\":true,\"nmea\":true}\n";

 private:
  void Pump();
  void Connect();
  void TakeLines(const std::string& bytes);

  const Clock& clock_;
  HostPort daemon_;
  std::unique_ptr<SerialChannel> transport_;
  Backoff backoff_;
  bool open_ = false;
  std::string partial_;
  std::string ready_;  // NMEA sentences waiting to be read
};

}  // namespace tavro
