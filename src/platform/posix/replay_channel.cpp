#include "platform/posix/replay_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/error.h"

namespace tavro {

namespace {

constexpr size_t kMaxBuffered = 1 << 16;
constexpr size_t kChunk = 1 << 16;
// File bytes looked at per delivery while no line is found (blank lines,
// a cut line's rest), so that one call never runs long.
constexpr size_t kScanPerCall = 1 << 20;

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

double UsableSpeed(double speed) {
  return std::isfinite(speed) && speed >= ReplayChannel::kMinSpeed && speed <= ReplayChannel::kMaxSpeed ? speed : 1;
}

}  // namespace

ReplayChannel::ReplayChannel(const Clock& clock, std::string file, double speed, bool loop)
    : clock_(clock), file_(std::move(file)), speed_(UsableSpeed(speed)), loop_(loop) {}

ReplayChannel::~ReplayChannel() { Close(); }

bool ReplayChannel::ParseLine(std::string line, double last_due_s, Entry* out) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t tab = line.find('\t');
  std::string stamp = tab == std::string::npos ? std::string() : line.substr(0, tab);
  Entry e;
  if (IsDecimal(stamp)) {
    // A time too large to be one counts as the line before's.
    double due = std::strtod(stamp.c_str(), nullptr);
    e.due_s = std::max(std::isfinite(due) ? due : 0.0, std::max(last_due_s, 0.0));
    e.text = line.substr(tab + 1);
  } else {
    e.due_s = last_due_s < 0 ? 0 : last_due_s + 1;
    e.text = line;
  }
  if (e.text.find_first_not_of(" \t") == std::string::npos) return false;
  *out = std::move(e);
  return true;
}

std::vector<ReplayChannel::Entry> ReplayChannel::ParseReplay(const std::string& content) {
  std::vector<Entry> entries;
  double last = -1;
  size_t start = 0;
  while (start < content.size()) {
    size_t nl = content.find('\n', start);
    if (nl == std::string::npos) nl = content.size();
    Entry e;
    if (ParseLine(content.substr(start, std::min(nl - start, kMaxLine)), last, &e)) {
      last = e.due_s;
      entries.push_back(std::move(e));
    }
    start = nl + 1;
  }
  return entries;
}

void ReplayChannel::Open(const SerialSettings&) {
  Close();
  // Not blocking on open: a FIFO in the file's place must not hold the start.
  int fd = open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Refuse("cannot read " + file_);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Refuse(file_ + " is not a regular file");
  }
  fd_ = fd;
  last_error_.clear();
  in_.clear();
  in_read_ = 0;
  StartPass(clock_.Monotonic());
  pass_lines_ = 0;
}

void ReplayChannel::Refuse(const std::string& why) {
  last_error_ = why;
  throw PlatformError(errc::kDeviceIo, "replay: " + why);
}

void ReplayChannel::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  have_next_ = false;
}

void ReplayChannel::StartPass(double now) {
  lseek(fd_, 0, SEEK_SET);
  chunk_.clear();
  chunk_pos_ = 0;
  partial_.clear();
  skipping_ = false;
  at_end_ = false;
  have_next_ = false;
  last_due_s_ = -1;
  delivered_ = 0;
  pass_start_ = now;
}

bool ReplayChannel::FillBuffer() {
  chunk_.erase(0, chunk_pos_);
  chunk_pos_ = 0;
  char buf[kChunk];
  for (;;) {
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    chunk_.append(buf, static_cast<size_t>(n));
    return true;
  }
}

// The next line of the file, cut to kMaxLine; false at the end of the file
// or when the scan budget of this call is spent (the line goes on at the
// next call).
bool ReplayChannel::NextLine(std::string* line) {
  size_t scanned = 0;
  while (scanned < kScanPerCall) {
    if (chunk_pos_ >= chunk_.size() && !FillBuffer()) {
      at_end_ = true;
      skipping_ = false;
      line->swap(partial_);
      partial_.clear();
      return !line->empty();
    }
    size_t nl = chunk_.find('\n', chunk_pos_);
    size_t end = nl == std::string::npos ? chunk_.size() : nl;
    scanned += end - chunk_pos_ + 1;
    if (!skipping_) partial_.append(chunk_, chunk_pos_, std::min(end - chunk_pos_, kMaxLine - partial_.size()));
    chunk_pos_ = nl == std::string::npos ? chunk_.size() : nl + 1;
    if (nl == std::string::npos) {
      if (partial_.size() >= kMaxLine) skipping_ = true;
      continue;
    }
    skipping_ = false;
    line->swap(partial_);
    partial_.clear();
    return true;
  }
  return false;
}

// Makes next_ the next line that is not blank, as far as this call may scan.
void ReplayChannel::ReadAhead() {
  std::string line;
  while (!have_next_ && !at_end_ && NextLine(&line)) have_next_ = ParseLine(line, last_due_s_, &next_);
}

void ReplayChannel::Deliver() {
  if (fd_ < 0) return;
  const double now = clock_.Monotonic();
  bool wrapped = false;
  for (;;) {
    ReadAhead();
    if (!have_next_) {
      if (wrapped || !at_end_ || !loop_ || delivered_ == 0) return;
      // The next pass begins 1 s after the last line, or now if far behind;
      // at most one pass begins per call.
      pass_lines_ = delivered_;
      StartPass(std::max(pass_start_ + (last_due_s_ + 1) / speed_, now));
      wrapped = true;
      continue;
    }
    if (in_.size() - in_read_ >= kMaxBuffered || pass_start_ + next_.due_s / speed_ > now) return;
    in_ += next_.text + "\r\n";
    last_due_s_ = next_.due_s;
    have_next_ = false;
    ++delivered_;
  }
}

int ReplayChannel::BytesWaiting() {
  Deliver();
  return static_cast<int>(in_.size() - in_read_);
}

std::string ReplayChannel::Read(int max) {
  Deliver();
  size_t n = std::min(in_.size() - in_read_, static_cast<size_t>(std::max(max, 0)));
  std::string out = in_.substr(in_read_, n);
  in_read_ += n;
  // A reader with little room takes a line at a time; the rest is moved
  // down only once as much has been read as is left.
  if (in_read_ == in_.size()) {
    in_.clear();
    in_read_ = 0;
  } else if (in_read_ >= in_.size() - in_read_) {
    in_.erase(0, in_read_);
    in_read_ = 0;
  }
  return out;
}

void ReplayChannel::Write(std::string_view bytes) {
  written_.append(bytes);
  if (written_.size() > kMaxBuffered) written_.erase(0, written_.size() - kMaxBuffered);
}

ModemStatus ReplayChannel::GetModemStatus() {
  ModemStatus status;
  status.dsr = status.cts = status.dcd = IsOpen();
  return status;
}

double ReplayChannel::SecondsUntilData() const {
  if (fd_ < 0) return -1;
  if (!have_next_) return at_end_ ? -1 : 0.001;  // the end, or still reading ahead
  double left = pass_start_ + next_.due_s / speed_ - clock_.Monotonic();
  // A line due now still needs a wake-up: a zero would mean "never".
  return std::max(left, 0.001);
}

std::string ReplayChannel::Describe() const {
  if (fd_ < 0 && !last_error_.empty()) return "replay:" + file_ + " (" + last_error_ + ")";
  return "replay:" + file_ + " (" + std::to_string(delivered_) + (pass_lines_ ? "/" + std::to_string(pass_lines_) : "") +
         ")";
}

}  // namespace tavro
