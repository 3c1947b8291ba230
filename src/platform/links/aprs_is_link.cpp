/*
 * Logs in to an APRS-IS server over TCP, hands its text lines to the emulator and sends outgoing
 * frames as text lines. Pump() drives it all: it connects when a retry is due, reads while the
 * emulator has room and gives up silent connections. TakeBytes() cuts the stream into lines and
 * TakeLine() sorts the server's own from those to be monitored. TryConnect() starts an attempt,
 * and Drop() ends a connection and sets the next retry time; was_open_ tells a lost connection
 * from one that never opened.
 */
#include "platform/links/aprs_is_link.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/error.h"
#include "tavro_version.h"

namespace tavro {

namespace {

// A passcode is a number 0..32767; anything else (or -1) receives only.
int ParsePasscode(const std::optional<std::string>& text) {
  // Five characters at most keep value at 99999 or less, so it cannot overflow; "32768" passes the
  // loop and is refused at the end.
  if (!text || text->empty() || text->size() > 5) return -1;
  int value = 0;
  for (char c : *text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 32767 ? value : -1;
}

std::optional<std::string> PasscodeFromEnvironment() {
  const char* env = std::getenv("TAVRO_APRSIS_PASSCODE");
  if (!env) return std::nullopt;
  return std::string(env);
}

}  // namespace

// A passcode that is given wins over the environment even when it is empty or malformed; the login
// is then receive-only.
AprsIsLink::AprsIsLink(const Clock& clock, HostPort server, std::string filter,
                       std::optional<std::string> passcode)
    : clock_(clock), server_(std::move(server)), filter_(WithoutControls(filter)),
      passcode_(ParsePasscode(passcode ? passcode : PasscodeFromEnvironment())),
      transport_(std::make_unique<TcpChannel>(server_)) {}

std::string AprsIsLink::LoginLine() const {
  std::string line = "user " + login_call_ + " pass " + std::to_string(passcode_) + " vers TAVRO " + kVersion;
  if (!filter_.empty()) line += " filter " + filter_;
  return line + "\r\n";
}

void AprsIsLink::OpenLink(const SerialSettings&) {
  backoff_ = Backoff{};
  was_open_ = false;
}

void AprsIsLink::CloseLink() {
  transport_->Close();
  was_open_ = false;
}

void AprsIsLink::TryConnect() {
  // Kept as text so that Pump() can tell when MYCALL no longer matches the login.
  login_call_ = AddressText(emulator_.mycall());
  partial_.clear();
  overlong_ = false;
  unverified_ = false;
  try {
    transport_->Open({});
    transport_->Write(LoginLine());  // waits in the send buffer until connected
    was_open_ = true;
    // Silence counts from the attempt itself, so a connection that never delivers a line is also
    // given up after kSilenceLimit.
    last_line_s_ = clock_.Monotonic();
  } catch (const PlatformError&) {
    transport_->Close();
    last_error_ = "cannot connect";
    backoff_.Failed(clock_.Monotonic());
  }
}

void AprsIsLink::Drop(const std::string& why) {
  transport_->Close();
  was_open_ = false;
  last_error_ = why;
  backoff_.Failed(clock_.Monotonic());
}

void AprsIsLink::Pump() {
  if (emulator_.mycall().call.empty()) return;  // no call to log in with yet
  double now = clock_.Monotonic();
  if (!transport_->IsOpen()) {
    if (was_open_) Drop("connection lost");
    if (backoff_.Due(now)) TryConnect();
    return;
  }
  if (login_call_ != AddressText(emulator_.mycall())) {
    // This goes straight to TryConnect() without Drop(), so changing the call neither waits for
    // the back-off nor counts as a failure.
    transport_->Close();  // a new call needs a new login
    TryConnect();
    return;
  }
  // While the program is behind, the server's lines wait in the transport;
  // the silence is then the program's, not the server's.
  const bool room = emulator_.HasRoom();
  const int waiting = transport_->BytesWaiting();
  if (waiting > 0 && room) TakeBytes(transport_->Read(std::min(waiting, kReadChunk)));
  // The transport can turn out closed during the calls above; noticing it here schedules the retry
  // in the same Pump().
  if (was_open_ && !transport_->IsOpen()) {
    Drop("connection lost");
  } else if (room && now - last_line_s_ > kSilenceLimit) {
    Drop("server silent");
  }
}

void AprsIsLink::TakeBytes(const std::string& bytes) {
  for (char c : bytes) {
    if (c == '\n') {
      if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
      // partial_ may hold 513 characters, enough for 512 of text and a CR. If 513 remain after the
      // CR is taken off, the line itself was too long.
      if (partial_.size() > kMaxLine) overlong_ = true;
      // A line cut short would decode as something it is not: drop it.
      if (!partial_.empty() && !overlong_) TakeLine(partial_);
      partial_.clear();
      overlong_ = false;
    } else if (partial_.size() < kMaxLine + 1) {  // room for the CR of the line end
      partial_ += c;
    } else {
      overlong_ = true;
    }
  }
}

void AprsIsLink::TakeLine(const std::string& line) {
  // Any whole line, a comment too, shows the server is alive.
  last_line_s_ = clock_.Monotonic();
  // Only a whole line resets the delay, not the connect: a server that accepts and then says
  // nothing is retried at growing intervals.
  backoff_.Succeeded();
  // line[0] relies on TakeBytes() never passing an empty line.
  if (line[0] != '#') {
    emulator_.Monitor(line);
    return;
  }
  // Only a login reply changes the flag; other "#" lines leave it alone. The search is for
  // "unverified" because "verified" is contained in both answers.
  if (line.find("logresp") != std::string::npos) unverified_ = line.find("unverified") != std::string::npos;
}

bool AprsIsLink::LinkUp() const { return transport_->IsOpen() && transport_->Connected(); }

bool AprsIsLink::SendFrame(const UiFrame& frame) {
  if (!CanSend() || !LinkUp()) return false;
  std::string line = AddressText(frame.source) + ">" + AddressText(frame.dest);
  for (const Ax25Address& d : frame.digis) line += "," + AddressText(d);
  line += ":" + WithoutControls(frame.info) + "\r\n";
  try {
    transport_->Write(line);
    return true;
  } catch (const PlatformError&) {
    return false;
  }
}

int AprsIsLink::WaitFd() const { return transport_->IsOpen() ? transport_->WaitFd() : -1; }

double AprsIsLink::SecondsUntilData() const {
  if (!IsOpen() || emulator_.mycall().call.empty()) return -1;
  if (transport_->IsOpen()) return transport_->SecondsUntilData();
  // An overdue retry still gives 1 ms rather than zero or a negative wait.
  return std::max(backoff_.next_try_s - clock_.Monotonic(), 0.001);
}

LinkStatus AprsIsLink::Link() const {
  LinkStatus status;
  if (!IsOpen()) return status;
  // Without a call no attempt has been made, so the state is connecting rather than down with a
  // retry time.
  if (transport_->IsOpen() || emulator_.mycall().call.empty()) {
    status.kind = transport_->IsOpen() && transport_->Connected() ? LinkStatus::Kind::kUp : LinkStatus::Kind::kConnecting;
    status.receive_only = !CanSend();
    if (status.receive_only) status.why = passcode_ < 0 ? "no passcode" : "passcode not verified";
    return status;
  }
  status.kind = LinkStatus::Kind::kDown;
  // Rounded up, so 0.2 s left shows as 1 and 0 appears only once the retry is due.
  status.retry_s = static_cast<int>(std::max(0.0, std::ceil(backoff_.next_try_s - clock_.Monotonic())));
  status.why = last_error_;
  return status;
}

std::string AprsIsLink::Describe() const {
  std::string name = "aprs-is://" + HostPortText(server_);
  if (!IsOpen()) return name;
  if (emulator_.mycall().call.empty()) return name + " (waiting for MYCALL)";
  if (transport_->IsOpen()) {
    std::string mode = CanSend() ? "" : ", receive only";
    return name + (transport_->Connected() ? " (connected" : " (connecting") + mode + ")";
  }
  double left = std::max(0.0, std::ceil(backoff_.next_try_s - clock_.Monotonic()));
  return name + " (down, retry in " + std::to_string(static_cast<int>(left)) + " s: " + last_error_ + ")";
}

}  // namespace tavro
