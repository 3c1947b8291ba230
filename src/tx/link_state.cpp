#include "tx/link_state.h"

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

void TellChange(Station& st, int kind, const LinkStatus& status) {
  const std::string port = st.settings.TncPortName + " ";
  SerialChannel* tnc = TncChannel(st);
  const std::string name = tnc ? tnc->Describe() : "";
  if (kind == static_cast<int>(LinkStatus::Kind::kUp)) ShowOnStatusRow(st, 6, port + "link up: " + name);
  if (kind == static_cast<int>(LinkStatus::Kind::kConnecting)) ShowOnStatusRow(st, 6, port + "connecting: " + name);
  if (kind == static_cast<int>(LinkStatus::Kind::kDown))
    ShowOnStatusRow(st, 6, port + "link down (retry in" + Str(status.retry_s) + " s): " + status.why);
}

}  // namespace

std::string LinkFieldText(Station& st) {
  LinkStatus status;
  switch (LinkKind(st, &status)) {
    case kFailedOpen: return "NOPEN";
    case static_cast<int>(LinkStatus::Kind::kConnecting): return "conn.";
    case static_cast<int>(LinkStatus::Kind::kUp): return " up  ";
    case static_cast<int>(LinkStatus::Kind::kDown): return DownField(status.retry_s);
    default: return "";
  }
}

int LinkFieldColour(Station& st) {
  LinkStatus status;
  const int kind = LinkKind(st, &status);
  if (kind == static_cast<int>(LinkStatus::Kind::kUp)) return 10;
  if (kind == static_cast<int>(LinkStatus::Kind::kConnecting)) return 14;
  return 12;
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
