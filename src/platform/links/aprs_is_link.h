// An APRS-IS server seen as a TNC-2 text TNC.
//
// Connects once MYCALL is known (and again when it changes), logs in with
// "user CALL pass PASSCODE vers TAVRO 0.1 filter ...", prints every server
// line as a monitored line ("#" lines are the server's own and are not
// shown) and sends converse lines as "CALL>DEST,PATH:payload", but only
// with a valid passcode. The passcode is never shown: not in Describe(),
// not in errors. A lost or silent connection is tried again with back-off.
//
// A server line ends at a line feed (the CR before it belongs to the line
// end); a carriage return inside a line is part of its text, which the
// emulator shows in the monitor form, so one server line is one monitored
// line. Silence is counted in whole lines: bytes that never end a line do
// not keep the link up.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/links/backoff.h"
#include "platform/links/emulated_tnc.h"
#include "platform/posix/tcp_channel.h"
#include "platform/posix/uri.h"

namespace tavro {

class AprsIsLink : public EmulatedTnc {
 public:
  // Without a passcode the environment's TAVRO_APRSIS_PASSCODE is used;
  // without either the login is receive-only ("pass -1").
  AprsIsLink(const Clock& clock, HostPort server, std::string filter,
             std::optional<std::string> passcode = std::nullopt);

  int WaitFd() const override;
  double SecondsUntilData() const override;
  std::string Describe() const override;
  LinkStatus Link() const override;
  bool ReachesRadio() const override { return false; }
  // A passcode of 0..32767 is set (-1 or none is receive-only).
  bool CanSend() const { return passcode_ >= 0 && !unverified_; }

  // Seconds without a whole line after which the server is given up on: a
  // server sends a comment line at least every 20 s, so three of them were
  // missed.
  static constexpr double kSilenceLimit = 60;
  static constexpr size_t kMaxLine = 512;

 protected:
  void OpenLink(const SerialSettings& settings) override;
  void CloseLink() override;
  void Pump() override;
  bool LinkUp() const override;
  bool SendFrame(const UiFrame& frame) override;

 private:
  void TryConnect();
  void Drop(const std::string& why);
  void TakeBytes(const std::string& bytes);
  void TakeLine(const std::string& line);
  std::string LoginLine() const;

  const Clock& clock_;
  HostPort server_;
  std::string filter_;
  int passcode_ = -1;
  std::unique_ptr<TcpChannel> transport_;
  Backoff backoff_;
  bool was_open_ = false;
  bool unverified_ = false;
  std::string login_call_;
  std::string partial_;
  bool overlong_ = false;
  double last_line_s_ = 0;  // monotonic seconds of the last whole line
  std::string last_error_;
};

}  // namespace tavro
