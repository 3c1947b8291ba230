// Beacon, status and station-identification texts.
#include <algorithm>
#include <cstring>

#include "core/cw.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/alert_line.h"
#include "rx/payload.h"
#include "rx/rx_state.h"
#include "rx/view_buffer.h"

namespace tavro {

namespace {

// A view into the packet's own texts, which stay as they are while the text is stored.
std::string_view BeaconText(const RxState& rx) {
  if (!rx.MicEVariant.empty()) return MidView(rx.MicEStatus, 1, 63);
  return MidView(rx.Line, rx.PayloadStart + 1, 63);
}

bool AllBlank(std::string_view s) {
  static constexpr std::string_view kBlanks = "                                                                ";
  for (; s.size() > kBlanks.size(); s.remove_prefix(kBlanks.size())) {
    if (s.substr(0, kBlanks.size()) != kBlanks) return false;
  }
  return s == kBlanks.substr(0, s.size());
}

// Whether the texts are the same once trailing blanks are dropped, read
// in one pass from the front.
bool SameTrimmed(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  // A beacon mostly repeats the stored text: one compare settles the common part.
  if (n == 0 || std::memcmp(a.data(), b.data(), n) == 0) {
    i = n;
  } else {
    while (a[i] == b[i]) ++i;
  }
  return AllBlank(a.substr(i)) && AllBlank(b.substr(i));
}

// The sender's 9-character key without a text of its own.
struct Key9 {
  explicit Key9(std::string_view call) { FitInto(text, call, sizeof text); }
  std::string_view view() const { return {text, sizeof text}; }
  char text[9];
};

std::string& StatusRow(Station& st) { return st.table.StatusLines[static_cast<size_t>(st.table.StatusSlot)]; }

void StoreIdentification(Station& st, bool new_row, std::string_view text) {
  ++st.core.IdCount;
  if (new_row) SetMid(StatusRow(st), 18, ".TNC ID:" + std::string(text));
  DrawAlertLine(st, 6);
}

// Copies piece into row from offset at, as far as the row reaches; the offset after it.
size_t Put(std::string& row, size_t at, std::string_view piece) {
  const size_t n = at < row.size() ? std::min(piece.size(), row.size() - at) : 0;
  if (n > 0) std::memcpy(row.data() + at, piece.data(), n);
  return at + piece.size();
}

// A changed text (now in the station's status row) is listed in the monitor
// scroll-back and announced; true when the scroll-back's newest line is
// telemetry.
bool ListChangedText(Station& st, const std::string& row, std::string_view text) {
  RxState& rx = st.rx;
  bool space = st.settings.SpaceMode || st.settings.MeteorScatterMode;
  const std::string& listed = space ? rx.Line : row;
  char first = CharAt(text, 1);
  bool status = space || first == '>' || first == '@' || first == ':' || first == 'T';
  if (status || !rx.AprsOnlyFilter) AddMonitorLine(st, listed);
  if (st.settings.CwAnnounce) {
    ShowOnStatusRow(st, 6, row);
    SendCw(st, "de " + Left(row, 9) + RTrim(Mid(row, 25)));
  }
  const auto& monitor = st.table.MonitorLines;
  int newest = st.table.MonitorCount;
  bool telemetry = newest >= 0 && newest < static_cast<int>(monitor.size()) &&
                   MidView(monitor[static_cast<size_t>(newest)], 18, 2) == "T#";
  return telemetry;
}

}  // namespace

namespace {

// The dispatch ends every packet here; most have nothing to store, so the
// storing is kept out of line.
[[gnu::noinline]] BeaconStored StoreText(Station& st) {
  RxState& rx = st.rx;
  const std::string_view text = BeaconText(rx);
  if (!rx.MicEVariant.empty() && text.empty()) return {};
  const Key9 key(rx.SourceCall);
  const std::string_view call = key.view();
  FindStatus(st, call);
  bool new_row = st.table.StatusSlot < 0;
  if (new_row) AddStatus(st, call);
  // The mark is read only once the packet is done: it is set once, to what
  // the steps below end with.
  const bool bad_slot = st.table.StatusSlot < 0 || st.table.StatusSlot >= static_cast<int>(st.table.StatusLines.size());
  if (bad_slot || MidView(rx.DestCall, 1, 2) == "ID") {
    if (new_row) rx.DecodeMark = "Add:";
    if (!bad_slot) StoreIdentification(st, new_row, text);
    return {};
  }
  std::string& row = StatusRow(st);
  bool changed = !SameTrimmed(text, MidView(row, 18, 63));
  // Rewritten in its own buffer: call, time, text on blanks to the width.
  row.assign(StationTable::kLineWidth, ' ');
  size_t at = Put(row, 0, call) + 1;
  at = Put(row, at, st.core.LocalStamp) + 1;
  Put(row, at, text);
  rx.DecodeMark = changed ? "New:" : CharAt(text, 1) == '>' ? "STA:" : "BCN:";
  BeaconStored stored;
  stored.row = true;
  if (changed) stored.telemetry = ListChangedText(st, row, text);
  return stored;
}

}  // namespace

BeaconStored StoreBeacon(Station& st) {
  if (!st.rx.StatusChanged || st.rx.ObjectFlag) return {};
  return StoreText(st);
}

}  // namespace tavro
