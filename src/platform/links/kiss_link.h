// A KISS TNC (over TCP, or on a serial line) seen as a TNC-2 text TNC.
// When the transport fails the link closes it and tries again by itself,
// with back-off; frames given meanwhile are dropped, as a TNC with no radio
// would lose them.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/links/backoff.h"
#include "platform/links/emulated_tnc.h"
#include "platform/links/kiss.h"

namespace tavro {

class KissLink : public EmulatedTnc {
 public:
  // name is what Describe() starts with ("kiss-tcp://host:port"). A tcp
  // transport is up only once connected; a serial one once open. baud > 0
  // replaces the speed the program opens the port with.
  KissLink(const Clock& clock, std::unique_ptr<SerialChannel> transport, std::string name, bool over_tcp,
           int baud = 0);

  int WaitFd() const override;
  double SecondsUntilData() const override;
  // The name and the link state: "connecting", "connected", "down, retry in
  // N s (reason)".
  std::string Describe() const override;
  LinkStatus Link() const override;
  int bad_frames() const { return bad_frames_; }

 protected:
  void OpenLink(const SerialSettings& settings) override;
  void CloseLink() override;
  void Pump() override;
  bool LinkUp() const override;
  bool SendFrame(const UiFrame& frame) override;

 private:
  void TryConnect();
  void NoteLoss();
  void TakeBytes(const std::string& bytes);

  const Clock& clock_;
  std::unique_ptr<SerialChannel> transport_;
  std::string name_;
  bool over_tcp_;
  int baud_;
  SerialSettings settings_;
  Backoff backoff_;
  bool was_open_ = false;
  bool was_up_ = false;
  std::string last_error_;
  KissDecoder decoder_;
  int bad_frames_ = 0;
};

}  // namespace tavro
