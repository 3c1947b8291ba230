/*
 * Runs a KISS TNC behind the text emulator: received bytes become KISS frames, then UI frames,
 * then monitor lines, and outgoing frames go the opposite way. Pump() moves it on, opening the
 * transport when a retry is due and noting its loss. was_open_ marks a transport whose loss is
 * still to be noted, and was_up_ a connection that has been seen working.
 */
#include "platform/links/kiss_link.h"

#include <algorithm>

#include <cmath>

#include "platform/error.h"
#include "platform/posix/fd_channel.h"

namespace tavro {

namespace {

// The transport names itself in its errors ("tcp://host:port: refused"),
// but the link goes by the name the operator gave it: only the reason stays.
std::string WithoutName(const std::string& error, const std::string& name) {
  const std::string prefix = name + ": ";
  return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

std::string LossReason(const SerialChannel& transport) {
  // Only an FdChannel can give a reason; for another kind of channel the cast yields null and the
  // general text is used.
  const auto* fd = dynamic_cast<const FdChannel*>(&transport);
  return fd && !fd->last_error().empty() ? fd->last_error() : "connection lost";
}

}  // namespace

KissLink::KissLink(const Clock& clock, std::unique_ptr<SerialChannel> transport, std::string name,
                   bool over_tcp, int baud)
    : clock_(clock), transport_(std::move(transport)), name_(std::move(name)), over_tcp_(over_tcp), baud_(baud) {}

void KissLink::OpenLink(const SerialSettings& settings) {
  settings_ = settings;
  if (baud_ > 0) settings_.baud = baud_;
  backoff_ = Backoff{};
  decoder_ = KissDecoder{};
  // The first attempt is made at once; a failure is not thrown on but left to the back-off.
  TryConnect();
}

void KissLink::CloseLink() {
  transport_->Close();
  was_open_ = was_up_ = false;
}

void KissLink::TryConnect() {
  try {
    transport_->Open(settings_);
    was_open_ = true;
    was_up_ = false;
    // Half a frame from the old connection must not be completed by bytes of the new one.
    decoder_ = KissDecoder{};
  } catch (const PlatformError& e) {
    last_error_ = WithoutName(e.what(), transport_->Describe());
    backoff_.Failed(clock_.Monotonic());
  }
}

void KissLink::NoteLoss() {
  was_open_ = was_up_ = false;
  last_error_ = LossReason(*transport_);
  backoff_.Failed(clock_.Monotonic());
}

bool KissLink::LinkUp() const {
  if (!transport_->IsOpen()) return false;
  // A TCP transport can be open while still connecting, so its DSR decides; for a serial line
  // being open is enough.
  return !over_tcp_ || transport_->GetModemStatus().dsr;
}

void KissLink::Pump() {
  if (!transport_->IsOpen()) {
    // NoteLoss() clears was_open_, so one loss counts as one failure however often Pump() runs
    // before the retry.
    if (was_open_) NoteLoss();
    if (backoff_.Due(clock_.Monotonic())) TryConnect();
    return;
  }
  int waiting = transport_->BytesWaiting();
  // While the emulator is full the bytes stay in the transport.
  if (waiting > 0 && emulator_.HasRoom()) TakeBytes(transport_->Read(std::min(waiting, kReadChunk)));
  if (!transport_->IsOpen()) {
    NoteLoss();
    return;
  }
  // The delay is reset when the link first comes up, not when the transport opens, so TCP connects
  // that open but never complete keep lengthening it.
  if (!was_up_ && LinkUp()) {
    was_up_ = true;
    backoff_.Succeeded();
  }
}

void KissLink::TakeBytes(const std::string& bytes) {
  KissFrame frame;
  for (char c : bytes) {
    // Frames with a command other than 0 carry no received data and are skipped without counting
    // as bad.
    if (!KissFeed(decoder_, static_cast<uint8_t>(c), &frame) || frame.command != 0) continue;
    UiFrame ui;
    if (DecodeUiFrame(frame.data, &ui)) {
      emulator_.Monitor(MonitorLine(ui));
    } else {
      ++bad_frames_;
    }
  }
}

bool KissLink::SendFrame(const UiFrame& frame) {
  if (!LinkUp()) return false;
  try {
    transport_->Write(KissEncode(EncodeUiFrame(frame)));
    return true;
  } catch (const PlatformError&) {
    return false;
  }
}

int KissLink::WaitFd() const { return transport_->IsOpen() ? transport_->WaitFd() : -1; }

double KissLink::SecondsUntilData() const {
  if (!IsOpen()) return -1;
  // At least 1 ms, even when the retry is overdue.
  if (!transport_->IsOpen()) return std::max(backoff_.next_try_s - clock_.Monotonic(), 0.001);
  return transport_->SecondsUntilData();
}

LinkStatus KissLink::Link() const {
  LinkStatus status;
  if (!IsOpen()) return status;
  if (transport_->IsOpen()) {
    // was_up_ is set in Pump(), so this shows the state as of the last pump.
    status.kind = was_up_ ? LinkStatus::Kind::kUp : LinkStatus::Kind::kConnecting;
    return status;
  }
  status.kind = LinkStatus::Kind::kDown;
  status.retry_s = static_cast<int>(std::max(0.0, std::ceil(backoff_.next_try_s - clock_.Monotonic())));
  status.why = last_error_;
  return status;
}

std::string KissLink::Describe() const {
  if (!IsOpen()) return name_;
  if (transport_->IsOpen()) {
    return name_ + (was_up_ ? " (connected)" : " (connecting)");
  }
  // Rounded up to whole seconds and held at 0 once the retry time has passed.
  double left = std::max(0.0, std::ceil(backoff_.next_try_s - clock_.Monotonic()));
  return name_ + " (down, retry in " + std::to_string(static_cast<int>(left)) + " s: " + last_error_ + ")";
}

}  // namespace tavro
