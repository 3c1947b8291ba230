// A serial channel that is a TNC-2 text TNC to the program, whatever link
// stands behind it. Subclasses move their transport on in Pump(), feed what
// was heard to the emulator and send what the emulator hands them.
#pragma once

#include <string>

#include "platform/links/tnc2_emulator.h"
#include "platform/serial.h"

namespace tavro {

class EmulatedTnc : public SerialChannel {
 public:
  EmulatedTnc();
  // Opening never fails on the link's account: the link keeps trying by
  // itself and Describe() tells how it stands.
  void Open(const SerialSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  int BytesWaiting() override;
  std::string Read(int max) override;
  void Write(std::string_view bytes) override;
  void SetModemControl(bool, bool) override {}
  // DSR, CTS and DCD are on while the link is up.
  ModemStatus GetModemStatus() override;
  // A server's line or a frame's text saying "*** CONNECTED" is not ours.
  bool CarriesConnectNotices() const override { return false; }
  bool TakesCommandsAtOnce() const override { return true; }
  long LinesDropped() const override { return emulator_.dropped_lines(); }

  const Tnc2Emulator& emulator() const { return emulator_; }
  int sent_frames() const { return sent_; }
  int dropped_frames() const { return dropped_; }

 protected:
  // What a link takes from its transport at a time while the emulator has
  // room: the lines it makes then fit in what the emulator holds, so a
  // burst waits in the transport instead of being dropped.
  static constexpr int kReadChunk = static_cast<int>(Tnc2Emulator::kMaxOutput / 4);

  virtual void OpenLink(const SerialSettings& settings) = 0;
  virtual void CloseLink() = 0;
  virtual void Pump() = 0;
  virtual bool LinkUp() const = 0;
  // Sends a converse line; false when it could not go out.
  virtual bool SendFrame(const UiFrame& frame) = 0;

  Tnc2Emulator emulator_;

 private:
  bool open_ = false;
  int sent_ = 0;
  int dropped_ = 0;
};

}  // namespace tavro
