// The text dialogue of a TNC-2, for links that have no such TNC behind them
// (a KISS TNC, an APRS-IS server).
//
// Command mode: typed characters are echoed (ECHO ON/OFF), each line ended
// by CR is a command answered with a "cmd:" prompt. Ctrl-C always returns
// to command mode. MYCALL, MYALIAS, UNPROTO and ECHO are kept and read back
// when given alone; CONV (or K) enters converse mode; every other command
// is acknowledged with the prompt. In converse mode each line ended by CR
// is handed to the link as one UI frame from MYCALL to the UNPROTO
// destination and path. Heard packets are printed as monitored lines in
// TNC-2 form, in either mode: one heard packet is one line, so a carriage
// return or line feed inside it is shown as "<0x0d>" or "<0x0a>" and never
// ends the line (other control bytes pass as they are; decoders read some
// of them).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/links/ax25.h"

namespace tavro {

class Tnc2Emulator {
 public:
  using Sender = std::function<void(const UiFrame&)>;
  explicit Tnc2Emulator(Sender send) : send_(std::move(send)) {}

  // Bytes written by the program.
  void Type(std::string_view bytes);
  // A heard packet in TNC-2 form (no line end).
  void Monitor(std::string_view line);
  // The line with its carriage returns and line feeds made visible.
  static std::string OneLine(std::string_view line);

  // Text for the program: echoes, answers, prompts and monitored lines.
  size_t OutputSize() const { return output_.size(); }
  std::string TakeOutput(size_t max);

  bool converse() const { return converse_; }
  // Empty until MYCALL is set.
  const Ax25Address& mycall() const { return mycall_; }
  const Ax25Address& unproto() const { return unproto_; }
  const std::vector<Ax25Address>& path() const { return path_; }
  const std::string& myalias() const { return myalias_; }
  // Counts of monitored lines dropped because the program did not read.
  long dropped_lines() const { return dropped_; }
  // The link may bring more: the program has read most of what was heard.
  // A link that waits while this is false leaves the rest to its
  // transport, so lines are dropped only when the program is behind.
  bool HasRoom() const { return output_.size() < kMaxOutput / 2; }

  static constexpr size_t kMaxOutput = 1 << 16;

 private:
  void CommandByte(char c);
  void ConverseByte(char c);
  void Erase();
  void RunCommand(const std::string& line);
  std::string UnprotoText() const;
  bool SetUnproto(std::string_view args);
  void Reply(const std::string& text) { output_ += text + "\r\n"; }
  void Prompt() { output_ += "cmd:"; }

  Sender send_;
  std::string output_;
  std::string line_;
  bool converse_ = false;
  bool echo_ = true;
  bool monitor_ = true;
  Ax25Address mycall_;
  Ax25Address unproto_{"CQ", 0, false};
  std::vector<Ax25Address> path_;
  std::string myalias_;
  long dropped_ = 0;
};

}  // namespace tavro
