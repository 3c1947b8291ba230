// A log of monitored lines played back as if a TNC printed them.
//
// The file holds one line per packet, in either form:
//   SECONDS<TAB>TEXT   TEXT is due SECONDS after the replay started
//                      (a decimal number: "0", "12.5")
//   TEXT               TEXT is due 1 s after the line before it (the
//                      first line of a file at once)
// Each line is delivered as TEXT + CR LF when it is due by the clock given
// at construction. speed=N divides all times; loop=1 starts again after the
// last line (1 s later). A time earlier than the line before is due right
// after it. Blank lines are skipped. What the program writes is kept, and
// nothing is transmitted.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"

namespace tavro {

class ReplayChannel : public SerialChannel {
 public:
  ReplayChannel(const Clock& clock, std::string file, double speed, bool loop);
  // Reads the file (relative to the current directory or absolute);
  // PlatformError(57) when it cannot be read. Playing starts now.
  void Open(const SerialSettings& settings) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  int BytesWaiting() override;
  std::string Read(int max) override;
  void Write(std::string_view bytes) override;
  void SetModemControl(bool, bool) override {}
  ModemStatus GetModemStatus() override;
  double SecondsUntilData() const override;
  bool TakesCommandsAtOnce() const override { return true; }
  std::string Describe() const override;

  // What the program wrote (the last 64 KiB of it).
  const std::string& written() const { return written_; }

  struct Entry {
    double due_s = 0;  // since the start of one pass, before speed
    std::string text;
  };
  // The lines of a replay file with their due times.
  static std::vector<Entry> ParseReplay(const std::string& content);

 private:
  void Deliver();

  const Clock& clock_;
  std::string file_;
  double speed_ = 1;
  bool loop_ = false;
  bool open_ = false;
  std::vector<Entry> entries_;
  size_t next_ = 0;
  double pass_start_ = 0;  // clock.Monotonic() when the current pass began
  std::string in_;
  std::string written_;
};

}  // namespace tavro
