// Beacon, status and station-identification texts.
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/payload.h"
#include "rx/view_buffer.h"

namespace tavro {

namespace {

std::string BeaconText(const RxState& rx) {
  if (!rx.MicEVariant.empty()) return Left(rx.MicEStatus, 63);
  return Mid(rx.Line, rx.PayloadStart + 1, 63);
}

std::string& StatusRow(Station& st) { return st.table.StatusLines[static_cast<size_t>(st.table.StatusSlot)]; }

void StoreIdentification(Station& st, bool new_row, const std::string& text) {
  ++st.core.IdCount;
  if (new_row) SetMid(StatusRow(st), 18, ".TNC ID:" + text);
  if (st.hooks.DrawAlertLine) st.hooks.DrawAlertLine(st, 6);
}

// A changed text is listed in the monitor scroll-back and announced.
void ListChangedText(Station& st, const std::string& text) {
  RxState& rx = st.rx;
  bool space = st.settings.SpaceMode || st.settings.MeteorScatterMode;
  const std::string& row = StatusRow(st);
  const std::string& listed = space ? rx.Line : row;
  char first = CharAt(text, 1);
  bool status = space || first == '>' || first == '@' || first == ':' || first == 'T';
  if (status || !rx.AprsOnlyFilter) AddMonitorLine(st, listed);
  if (st.settings.CwAnnounce) {
    ShowOnStatusRow(st, 6, row);
    if (st.hooks.SendCw) st.hooks.SendCw(st, "de " + Left(row, 9) + RTrim(Mid(row, 25)));
  }
  const auto& monitor = st.table.MonitorLines;
  int newest = st.table.MonitorCount;
  bool telemetry = newest >= 0 && newest < static_cast<int>(monitor.size()) &&
                   MidView(monitor[static_cast<size_t>(newest)], 18, 2) == "T#";
  if (telemetry && st.hooks.RefreshTelemetryPage) st.hooks.RefreshTelemetryPage(st);
  rx.DecodeMark = "New:";
}

}  // namespace

void StoreBeacon(Station& st) {
  RxState& rx = st.rx;
  if (!rx.StatusChanged || rx.ObjectFlag) return;
  std::string text = BeaconText(rx);
  if (!rx.MicEVariant.empty() && text.empty()) return;
  std::string call = CallKey(rx.SourceCall);
  FindStatus(st, call);
  bool new_row = st.table.StatusSlot < 0;
  if (new_row) {
    AddStatus(st, call);
    rx.DecodeMark = "Add:";
  }
  if (st.table.StatusSlot < 0 || st.table.StatusSlot >= static_cast<int>(st.table.StatusLines.size())) return;
  if (Left(rx.DestCall, 2) == "ID") {
    StoreIdentification(st, new_row, text);
    return;
  }
  rx.DecodeMark = "BCN:";
  bool changed = RTrimView(text) != RTrimView(MidView(StatusRow(st), 18, 63));
  StatusRow(st) = Fit(call + " " + st.core.LocalStamp + " " + text, StationTable::kLineWidth);
  if (CharAt(text, 1) == '>') rx.DecodeMark = "STA:";
  if (changed) ListChangedText(st, text);
  if (st.hooks.RefreshBeaconRow) st.hooks.RefreshBeaconRow(st);
}

}  // namespace tavro
