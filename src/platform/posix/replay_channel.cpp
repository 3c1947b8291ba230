#include "platform/posix/replay_channel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/error.h"

namespace tavro {

namespace {

constexpr size_t kMaxBuffered = 1 << 16;

// "12", "12.5", ".5": digits with at most one point.
bool IsDecimal(const std::string& s) {
  int digits = 0, points = 0;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1;
}

}  // namespace

ReplayChannel::ReplayChannel(const Clock& clock, std::string file, double speed, bool loop)
    : clock_(clock), file_(std::move(file)), speed_(speed > 0 ? speed : 1), loop_(loop) {}

std::vector<ReplayChannel::Entry> ReplayChannel::ParseReplay(const std::string& content) {
  std::vector<Entry> entries;
  std::istringstream in(content);
  double last = -1;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Entry e;
    size_t tab = line.find('\t');
    std::string stamp = tab == std::string::npos ? std::string() : line.substr(0, tab);
    if (IsDecimal(stamp)) {
      e.due_s = std::max(std::strtod(stamp.c_str(), nullptr), std::max(last, 0.0));
      e.text = line.substr(tab + 1);
    } else {
      e.due_s = last < 0 ? 0 : last + 1;
      e.text = line;
    }
    if (e.text.find_first_not_of(" \t") == std::string::npos) continue;
    last = e.due_s;
    entries.push_back(std::move(e));
  }
  return entries;
}

void ReplayChannel::Open(const SerialSettings&) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) throw PlatformError(errc::kDeviceIo, "replay: cannot read " + file_);
  std::stringstream content;
  content << in.rdbuf();
  entries_ = ParseReplay(content.str());
  next_ = 0;
  in_.clear();
  pass_start_ = clock_.Monotonic();
  open_ = true;
}

void ReplayChannel::Deliver() {
  if (!open_) return;
  double now = clock_.Monotonic();
  while (next_ < entries_.size() && in_.size() < kMaxBuffered &&
         pass_start_ + entries_[next_].due_s / speed_ <= now) {
    in_ += entries_[next_].text + "\r\n";
    if (++next_ == entries_.size() && loop_) {
      // The next pass begins 1 s after the last line, or now if far behind.
      pass_start_ = std::max(pass_start_ + (entries_.back().due_s + 1) / speed_, now);
      next_ = 0;
      break;
    }
  }
}

int ReplayChannel::BytesWaiting() {
  Deliver();
  return static_cast<int>(in_.size());
}

std::string ReplayChannel::Read(int max) {
  Deliver();
  size_t n = std::min(in_.size(), static_cast<size_t>(std::max(max, 0)));
  std::string out = in_.substr(0, n);
  in_.erase(0, n);
  return out;
}

void ReplayChannel::Write(std::string_view bytes) {
  written_.append(bytes);
  if (written_.size() > kMaxBuffered) written_.erase(0, written_.size() - kMaxBuffered);
}

ModemStatus ReplayChannel::GetModemStatus() {
  ModemStatus status;
  status.dsr = status.cts = status.dcd = open_;
  return status;
}

double ReplayChannel::SecondsUntilData() const {
  if (!open_ || next_ >= entries_.size()) return -1;
  double left = pass_start_ + entries_[next_].due_s / speed_ - clock_.Monotonic();
  // A line due now still needs a wake-up: a zero would mean "never".
  return std::max(left, 0.001);
}

std::string ReplayChannel::Describe() const {
  return "replay:" + file_ + " (" + std::to_string(next_) + "/" + std::to_string(entries_.size()) + ")";
}

}  // namespace tavro
