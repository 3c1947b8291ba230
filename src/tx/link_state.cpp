#include "tx/link_state.h"

#include <algorithm>

#include "core/station.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "rx/view_buffer.h"
#include "tx/port_setup.h"
#include "tx/status_lines.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

constexpr int kFailedOpen = 99;  // a kind of its own beside LinkStatus's

// The link's kind as a number (LinkStatus::Kind, or kFailedOpen).
int LinkKind(Station& st, LinkStatus* status) {
  if (!st.settings.TncPresent) return 0;
  const int n = PortNumber(st.settings.TncPortName);
  if (n >= 1 && st.tx.PortRetries[static_cast<size_t>(n)].failed) return kFailedOpen;
  SerialChannel* tnc = TncChannel(st);
  if (!tnc || !tnc->IsOpen()) return 0;
  *status = tnc->Link();
  return static_cast<int>(status->kind);
}

std::string DownField(int retry_s) {
  if (retry_s > 99) return "down ";
  return Fit("dn" + Str(retry_s) + "s", 5);
}

// The status row from column 6 holds 74 characters.
constexpr size_t kNoticeWidth = 74;
constexpr size_t kLongestState = 36;

// The name the operator gave the port ("kiss-tcp://host:port"): a channel
// describes itself as its name and then, in brackets, how it stands.
std::string PortName(const std::string& described) {
  const size_t bracket = described.find(" (");
  return bracket == std::string::npos ? described : described.substr(0, bracket);
}

std::string PortState(const std::string& described) {
  const size_t bracket = described.find(" (");
  if (bracket == std::string::npos || described.back() != ')') return "";
  return described.substr(bracket + 2, described.size() - bracket - 3);
}

// head + name + " (" + state + ")" in one row: a long state is cut first,
// then the name loses its middle (where a long host name is).
std::string FitNotice(const std::string& head, const std::string& name, std::string state) {
  if (state.size() > kLongestState) state = Left(state, kLongestState - 2) + "..";
  const std::string tail = state.empty() ? "" : " (" + state + ")";
  const size_t room = kNoticeWidth - std::min(kNoticeWidth, head.size() + tail.size());
  if (name.size() <= room) return head + name + tail;
  const size_t front = room > 2 ? (room - 2) / 2 : 0;
  return head + name.substr(0, front) + ".." + name.substr(name.size() - (room > 2 ? room - 2 - front : 0)) + tail;
}

// The retry time is the link field's alone: it counts down there, while a
// notice stays as it was told.
void TellChange(Station& st, int kind, const LinkStatus& status) {
  const std::string port = st.settings.TncPortName + " ";
  SerialChannel* tnc = TncChannel(st);
  const std::string described = tnc ? tnc->Describe() : "";
  const std::string name = PortName(described);
  if (kind == static_cast<int>(LinkStatus::Kind::kUp))
    ShowOnStatusRow(st, 6, FitNotice(port + "link up: ", name, PortState(described)));
  if (kind == static_cast<int>(LinkStatus::Kind::kConnecting))
    ShowOnStatusRow(st, 6, FitNotice(port + "connecting: ", name, ""));
  if (kind == static_cast<int>(LinkStatus::Kind::kDown))
    ShowOnStatusRow(st, 6, FitNotice(port + "link down: ", name, status.why));
}

}  // namespace

std::string LinkFieldText(Station& st) {
  LinkStatus status;
  switch (LinkKind(st, &status)) {
    case kFailedOpen: return "NOPEN";
    case static_cast<int>(LinkStatus::Kind::kConnecting): return "conn.";
    case static_cast<int>(LinkStatus::Kind::kUp): return status.receive_only ? "recv " : " up  ";
    case static_cast<int>(LinkStatus::Kind::kDown): return DownField(status.retry_s);
    default: return "";
  }
}

int LinkFieldColour(Station& st) {
  LinkStatus status;
  const int kind = LinkKind(st, &status);
  if (kind == static_cast<int>(LinkStatus::Kind::kUp)) return status.receive_only ? 14 : 10;
  if (kind == static_cast<int>(LinkStatus::Kind::kConnecting)) return 14;
  return 12;
}

std::string WhyNoTransmit(Station& st) {
  LinkStatus status;
  const int kind = LinkKind(st, &status);
  const std::string port = st.settings.TncPortName + " ";
  if (kind == kFailedOpen) return port + "would not open";
  if (kind == static_cast<int>(LinkStatus::Kind::kDown)) return port + "link down";
  if (kind == static_cast<int>(LinkStatus::Kind::kConnecting)) return port + "still connecting";
  if (kind == static_cast<int>(LinkStatus::Kind::kUp) && status.receive_only)
    return "APRS-IS login is receive-only: " + status.why;
  return "";
}

bool TncReachesRadio(Station& st) {
  SerialChannel* tnc = TncChannel(st);
  return !tnc || tnc->ReachesRadio();
}

void ShowLinkState(Station& st) {
  RetryFailedPorts(st);
  LinkStatus status;
  const int kind = LinkKind(st, &status);
  if (kind != st.tx.LinkKindShown) {
    if (kind == kFailedOpen) {
      TellOpenFailure(st, PortNumber(st.settings.TncPortName));
    } else {
      TellChange(st, kind, status);
    }
    st.tx.LinkKindShown = kind;
  }
  const std::string field = LinkFieldText(st);
  if (field == st.tx.LinkFieldShown) return;
  st.tx.LinkFieldShown = field;
  ShowStatusLines(st);
}

}  // namespace tavro
