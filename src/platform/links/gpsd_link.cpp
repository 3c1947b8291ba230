/*
 * Keeps a TCP connection to gpsd and queues the NMEA sentences it sends for the program to read.
 * BytesWaiting() and Read() call Pump(), which reconnects when due or moves bytes through
 * TakeGpsdLines() into ready_. transport_ is empty between attempts, and each attempt makes a new
 * channel.
 */
#include "platform/links/gpsd_link.h"

#include "platform/error.h"
#include "platform/posix/tcp_channel.h"

namespace tavro {

namespace {

constexpr size_t kLongestLine = 4096;       // gpsd's JSON reports can be long; NMEA lines are short
constexpr size_t kMostWaiting = 1 << 16;    // a program that stops reading loses the oldest

}  // namespace

GpsdLink::GpsdLink(const Clock& clock, HostPort daemon) : clock_(clock), daemon_(std::move(daemon)) {}

void GpsdLink::Open(const SerialSettings&) {
  open_ = true;
  Connect();
}

void GpsdLink::Close() {
  if (transport_) transport_->Close();
  transport_.reset();
  open_ = false;
  partial_.clear();
  ready_.clear();
}

void GpsdLink::Connect() {
  transport_ = std::make_unique<TcpChannel>(daemon_);
  // The start of a line from the old connection must not be joined to the first bytes of the new
  // one.
  partial_.clear();
  try {
    transport_->Open({});
    transport_->Write(kWatch);  // held until the connect completes
    backoff_.Succeeded();
  } catch (const PlatformError&) {
    transport_.reset();
    backoff_.Failed(clock_.Monotonic());
  }
}

void GpsdLink::Pump() {
  if (!open_) return;
  if (!transport_ || !transport_->IsOpen()) {
    // A channel still held here has just been found closed. Resetting it makes the loss count
    // once, so later calls do not push the retry time back.
    if (transport_) backoff_.Failed(clock_.Monotonic());
    transport_.reset();
    if (backoff_.Due(clock_.Monotonic())) Connect();
    return;
  }
  const int n = transport_->BytesWaiting();
  if (n > 0) TakeLines(transport_->Read(n));
}

void TakeGpsdLines(std::string_view bytes, std::string& partial, std::string& ready) {
  for (char c : bytes) {
    if (c != '\n' && c != '\r') {
      if (partial.size() < kLongestLine) partial += c;
      continue;
    }
    // CR LF ends a line twice; the second time partial is empty and nothing is added.
    if (!partial.empty() && partial[0] == '$') ready += partial + "\r\n";
    partial.clear();
  }
  if (ready.size() > kMostWaiting) ready.erase(0, ready.size() - kMostWaiting);
}

void GpsdLink::TakeLines(const std::string& bytes) { TakeGpsdLines(bytes, partial_, ready_); }

int GpsdLink::BytesWaiting() {
  Pump();
  return static_cast<int>(ready_.size());
}

std::string GpsdLink::Read(int max) {
  Pump();
  if (max <= 0) return {};
  std::string out = ready_.substr(0, static_cast<size_t>(max));
  // Erases what was really taken, which is less than max when the queue is short.
  ready_.erase(0, out.size());
  return out;
}

ModemStatus GpsdLink::GetModemStatus() {
  ModemStatus s;
  s.dsr = s.dcd = transport_ && transport_->IsOpen();
  return s;
}

int GpsdLink::WaitFd() const { return transport_ ? transport_->WaitFd() : -1; }

double GpsdLink::SecondsUntilData() const {
  if (!open_) return -1;
  // Sentences already queued are ready now, even if the socket stays quiet.
  if (!ready_.empty()) return 0;
  if (!transport_) return std::max(0.0, backoff_.next_try_s - clock_.Monotonic());
  return transport_->SecondsUntilData();
}

std::string GpsdLink::Describe() const {
  const bool up = transport_ && transport_->IsOpen();
  return "gpsd://" + HostPortText(daemon_) + (up ? " connected" : " connecting");
}

}  // namespace tavro
