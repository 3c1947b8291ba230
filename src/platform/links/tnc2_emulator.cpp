/*
 * Acts as the terminal side of a TNC-2, driven byte by byte: Type hands each byte to a command or
 * a converse handler according to converse_, and both collect a line in line_ until a CR. A
 * finished command line is parsed and run against the stored settings; a finished converse line
 * becomes a UiFrame for the sender callback. Echoes, answers, prompts and heard packets share the
 * one buffer output_, which the owner empties with TakeOutput. When it is full, Type drops the
 * oldest text, while Monitor turns the new line away.
 */
#include "platform/links/tnc2_emulator.h"

#include <algorithm>
#include <cctype>

namespace tavro {

namespace {

constexpr char kCtrlC = 3;
constexpr size_t kMaxLine = 256;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Splits at blanks and commas.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string w;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

// TNC-2 command words may be cut short down to the capitals of their name.
struct CommandName {
  const char* name;
  size_t min_length;
};
// The first match in table order wins. "MY" is too short for MYALIAS and gives MYCALL, "MYA" gives
// MYALIAS, and "CON" is below the four letters CONVERSE asks for, so it matches nothing.
constexpr CommandName kCommands[] = {
    {"MYALIAS", 3}, {"MYCALL", 2}, {"UNPROTO", 1}, {"CONVERSE", 4}, {"K", 1}, {"ECHO", 1}, {"MONITOR", 1},
};

// Expects the word in capitals already. A word that matches nothing comes back unchanged, and
// RunCommand then answers it with the bare prompt.
std::string CommandOf(const std::string& word) {
  for (const CommandName& c : kCommands) {
    std::string_view name = c.name;
    if (word.size() >= c.min_length && word.size() <= name.size() && name.substr(0, word.size()) == word) {
      return c.name;
    }
  }
  return word;
}

// "ON"/"OFF" (or "YES"/"NO"); -1 when neither.
int OnOff(const std::string& word) {
  std::string w = Upper(word);
  if (w == "ON" || w == "YES" || w == "Y") return 1;
  if (w == "OFF" || w == "NO" || w == "N") return 0;
  return -1;
}

}  // namespace

void Tnc2Emulator::Type(std::string_view bytes) {
  for (char c : bytes) {
    // Tested before the mode, so it works in both. The half-typed line is thrown away, or it would
    // become the start of the next command.
    if (c == kCtrlC) {
      converse_ = false;
      line_.clear();
      output_ += "\r\n";
      Prompt();
    } else if (converse_) {
      ConverseByte(c);
    } else {
      CommandByte(c);
    }
  }
  // A program that never reads must not make the answers grow without end.
  if (output_.size() > kMaxOutput) output_.erase(0, output_.size() - kMaxOutput);
}

void Tnc2Emulator::Erase() {
  if (line_.empty()) return;
  line_.pop_back();
  // Steps back, blanks the character and steps back again. Converse mode echoes nothing, so there
  // is nothing to wipe.
  if (echo_ && !converse_) output_ += "\b \b";
}

void Tnc2Emulator::CommandByte(char c) {
  // A line sent with CR LF must end only once, so the LF is ignored.
  if (c == '\n') return;
  if (c == '\b' || c == 127) return Erase();
  if (c == '\r') {
    std::string line = line_;
    // Emptied before the command runs, so that converse mode entered by it starts with an empty
    // line.
    line_.clear();
    output_ += "\r\n";
    RunCommand(line);
    return;
  }
  // Further characters are dropped without an echo; the CR still runs what was kept.
  if (line_.size() >= kMaxLine) return;
  line_ += c;
  if (echo_) output_ += c;
}

void Tnc2Emulator::ConverseByte(char c) {
  if (c == '\n') return;
  if (c == '\b' || c == 127) return Erase();
  if (c != '\r') {
    // Bytes past kMaxInfo are dropped, not carried over into a second frame.
    if (line_.size() < kMaxInfo) line_ += c;
    return;
  }
  UiFrame frame;
  frame.source = mycall_;
  frame.dest = unproto_;
  frame.digis = path_;
  frame.info = line_;
  line_.clear();
  // A TNC with no call of its own cannot send; an empty line is no packet.
  if (!frame.info.empty() && !mycall_.call.empty() && send_) send_(frame);
}

std::string Tnc2Emulator::UnprotoText() const {
  std::string text = AddressText(unproto_);
  for (size_t i = 0; i < path_.size(); ++i) text += (i ? "," : " VIA ") + AddressText(path_[i]);
  return text;
}

// Everything is parsed into locals and stored at the end, so a bad word or too long a path leaves
// the old destination and path as they were. The word VIA may be left out, and a destination alone
// clears the path.
bool Tnc2Emulator::SetUnproto(std::string_view args) {
  std::vector<std::string> words = Words(args);
  Ax25Address dest;
  if (words.empty() || !ParseAddress(words[0], &dest)) return false;
  size_t first = 1;
  if (first < words.size() && (Upper(words[first]) == "VIA" || Upper(words[first]) == "V")) ++first;
  std::vector<Ax25Address> path;
  for (size_t i = first; i < words.size(); ++i) {
    Ax25Address a;
    if (!ParseAddress(words[i], &a) || path.size() >= kMaxDigis) return false;
    path.push_back(a);
  }
  unproto_ = dest;
  path_ = path;
  return true;
}

void Tnc2Emulator::RunCommand(const std::string& line) {
  std::vector<std::string> words = Words(line);
  std::string command = words.empty() ? "" : CommandOf(Upper(words[0]));
  size_t cut = line.find_first_not_of(" \t");
  // Finds the end of the first word in the raw line: "U CQ VIA W1" has its cut at 1, which leaves
  // " CQ VIA W1" as args. A blank line puts the cut at its end and gives empty args.
  cut = cut == std::string::npos ? line.size() : line.find_first_of(" \t", cut);
  std::string args = cut == std::string::npos ? "" : line.substr(cut);
  bool bare = words.size() <= 1;

  if (command == "MYCALL") {
    Ax25Address call;
    if (bare) Reply("MYCALL " + AddressText(mycall_));
    else if (ParseAddress(words[1], &call)) mycall_ = call;
    else Reply("?bad parameter");
  } else if (command == "MYALIAS") {
    if (bare) Reply("MYALIAS " + myalias_);
    else myalias_ = Upper(words[1]);
  } else if (command == "UNPROTO") {
    if (bare) Reply("UNPROTO " + UnprotoText());
    else if (!SetUnproto(args)) Reply("?bad parameter");
  } else if (command == "ECHO" || command == "MONITOR") {
    bool& flag = command == "ECHO" ? echo_ : monitor_;
    int value = bare ? -1 : OnOff(words[1]);
    if (bare) Reply(command + (flag ? " ON" : " OFF"));
    else if (value < 0) Reply("?bad parameter");
    else flag = value == 1;
  } else if (command == "CONVERSE" || command == "K") {
    converse_ = true;
    // Leaves without the prompt, since "cmd:" stands for command mode.
    return;
  }
  Prompt();
}

std::string Tnc2Emulator::OneLine(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\r') {
      out += "<0x0d>";
    } else if (c == '\n') {
      out += "<0x0a>";
    } else {
      out += c;
    }
  }
  return out;
}

void Tnc2Emulator::Monitor(std::string_view line) {
  if (!monitor_) return;
  const std::string shown = line.find_first_of("\r\n") == std::string_view::npos ? std::string(line) : OneLine(line);
  // The 2 is the closing CR LF. A line goes in whole or not at all: with 65530 bytes waiting, 4
  // characters still fit and 5 are dropped and counted.
  if (output_.size() + shown.size() + 2 > kMaxOutput) {
    ++dropped_;
    return;
  }
  output_ += shown;
  output_ += "\r\n";
}

std::string Tnc2Emulator::TakeOutput(size_t max) {
  size_t n = std::min(max, output_.size());
  std::string out = output_.substr(0, n);
  output_.erase(0, n);
  return out;
}

}  // namespace tavro
