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
//
// The file is read as a stream, a little ahead of the clock: however long
// it is (or a line in it), the channel holds at most a few buffers of it.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"

namespace tavro {

class ReplayChannel : public SerialChannel {
 public:
  // The speeds a replay may run at; others are refused by the port factory
  // and taken as 1 here.
  static constexpr double kMinSpeed = 0.001;
  static constexpr double kMaxSpeed = 1000;
  // Longer lines are cut to this length.
  static constexpr size_t kMaxLine = 4096;

  ReplayChannel(const Clock& clock, std::string file, double speed, bool loop);
  ~ReplayChannel() override;
  ReplayChannel(const ReplayChannel&) = delete;
  ReplayChannel& operator=(const ReplayChannel&) = delete;

  // Opens the file (relative to the current directory or absolute);
  // PlatformError(57) when it cannot be read or is not a regular file.
  // Playing starts now.
  void Open(const SerialSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  int BytesWaiting() override;
  std::string Read(int max) override;
  void Write(std::string_view bytes) override;
  void SetModemControl(bool, bool) override {}
  ModemStatus GetModemStatus() override;
  double SecondsUntilData() const override;
  bool TakesCommandsAtOnce() const override { return true; }
  bool KeepsUnread() const override { return true; }
  std::string Describe() const override;
  // A log's connect lines were another session's.
  bool CarriesConnectNotices() const override { return false; }

  // What the program wrote (the last 64 KiB of it).
  const std::string& written() const { return written_; }

  struct Entry {
    double due_s = 0;  // since the start of one pass, before speed
    std::string text;
  };
  // One line of the file (without its line end) after the line due at
  // last_due_s (negative before the first); false for a blank line.
  static bool ParseLine(std::string line, double last_due_s, Entry* out);
  // The lines of a replay text with their due times.
  static std::vector<Entry> ParseReplay(const std::string& content);

 private:
  [[noreturn]] void Refuse(const std::string& why);
  void Deliver();
  bool NextLine(std::string* line);
  bool FillBuffer();
  void ReadAhead();
  void StartPass(double now);

  const Clock& clock_;
  std::string file_;
  double speed_ = 1;
  bool loop_ = false;
  int fd_ = -1;
  std::string chunk_;      // bytes read from the file, not yet split
  size_t chunk_pos_ = 0;
  std::string partial_;    // the line being read, up to kMaxLine
  bool skipping_ = false;  // inside the rest of a line that was cut
  bool at_end_ = false;    // the file is read to its end in this pass
  bool have_next_ = false;
  Entry next_;
  double last_due_s_ = -1;  // of the line before next_, in this pass
  size_t delivered_ = 0;    // lines of this pass
  size_t pass_lines_ = 0;   // lines of the pass before (0 before it ends)
  double pass_start_ = 0;   // clock.Monotonic() when the current pass began
  std::string in_;
  size_t in_read_ = 0;  // bytes of in_ already read: small reads move nothing
  std::string written_;
  std::string last_error_;  // why the last Open failed
};

}  // namespace tavro
