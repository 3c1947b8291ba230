#include "station/receive_line.h"

#include <algorithm>
#include <utility>

#include "core/ports.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "core/tnc_port.h"
#include "devices/df_unit.h"
#include "devices/hsp_switch.h"
#include "devices/nmea_decode.h"
#include "map/link_line.h"
#include "map/weather_window.h"
#include "msg/message_rx.h"
#include "msg/msg_state.h"
#include "platform/serial.h"
#include "rx/decode_packet.h"
#include "rx/header_split.h"
#include "rx/packet_filters.h"
#include "rx/packet_input.h"
#include "rx/rx_state.h"
#include "rx/view_buffer.h"
#include "station/payload_dispatch.h"
#include "store/checkpoint.h"
#include "store/csv_log.h"
#include "tx/schedule.h"
#include "tx/terminal_mode.h"
#include "ui/commit.h"
#include "ui/list_pages.h"

namespace tavro {

namespace {

std::string OwnCall(const Station& st) { return Left(st.table.StationLine[0], 9); }

void DecodeNmeaLine(Station& st, const std::string& line, int slot) {
  st.core.CurrentSlot = slot;
  DecodeHeardNmea(st, line, 0, Left(std::as_const(st.table.StationLine)[static_cast<size_t>(slot)], 9));
}

// A DFjr unit on the TNC port prints "%" + bearing (3 digits) + quality.
bool HandleDfLine(Station& st, const std::string& line) {
  const int p = CharAt(line, 1) == '%' ? 1 : CharAt(line, 2) == '%' ? 2 : 0;
  if (p == 0 || line.size() >= 12) return false;
  const int bearing = IVal(Mid(line, p + 1, 3));
  if (bearing == st.rx.LastDfBearing) return true;
  st.rx.LastDfBearing = bearing;
  return DecodeDfLine(st, line);
}

bool CompletesHeldFix(Station& st, const std::string& line) {
  const CoreState& c = st.core;
  if (!c.FixWaitingForVtg || c.DeferredSlot < 0 || c.DeferredSlot > st.table.StationCapacity) return false;
  if (Mid(line, 4, 4) != "VTG,") return false;
  st.rx.DecodeMark = "LN2:";
  DecodeNmeaLine(st, line, c.DeferredSlot);
  st.rx.DeferredCommit = -1;
  return true;
}

// NMEA and DF lines sharing the TNC port; true when the line is not to be
// parsed as a packet.
bool HandleDeviceLine(Station& st, const std::string& line) {
  const bool gps_via_tnc = st.settings.GpsViaTnc != 0;
  if (gps_via_tnc && !st.settings.GpsOff && !st.core.FixWaitingForVtg && CharAt(line, 1) == '$' &&
      CharAt(line, 7) == ',') {
    st.rx.SourceCall = OwnCall(st);
    DecodeNmeaLine(st, line, 0);
    return true;
  }
  if (HandleDfLine(st, line)) return true;
  if (CompletesHeldFix(st, line)) return true;
  return gps_via_tnc && CharAt(line, 1) == '$';
}

// Only the TNC's own notice hands the keyboard to the terminal; the same
// words from a server, a frame or a log are not a packet either.
bool ConnectNotice(Station& st, const std::string& line) {
  if (MidView(line, 1, 7) != "*** CON" || st.core.Dozing) return false;
  const SerialChannel* tnc = PortChannel(st, st.settings.TncPortName);
  if (tnc && tnc->CarriesConnectNotices()) TerminalMode(st, "T", line);
  return true;
}

// Steps before the header split; false when the line ends there.
bool PrepareLine(Station& st, std::string& line) {
  if (HandleWeatherStationLine(st, line)) return false;
  CleanLine(st, line);
  MasterRelay(st, line);
  EchoLine(st, line);
  if (ConnectNotice(st, line)) return false;
  if (OverlongLine(st, line)) return false;
  if (HandleDeviceLine(st, line)) return false;
  RewriteDxClusterLine(st, line);
  return true;
}

// The weather window follows the station browsed with the N key.
void RefreshWeatherWindow(Station& st) {
  const CoreState& c = st.core;
  if (c.WxBrowseSlot >= 0 && c.CurrentSlot == c.WxBrowseSlot) ShowWeatherWindow(st, c.CurrentSlot);
}

// Most lines have none: a quick search first spares the copying pass.
void RemoveLineFeeds(std::string& line) {
  if (line.find('\n') == std::string::npos) return;
  line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
}

void ClearPerPacketFlags(Station& st) {
  st.table.NewStationFlag = 0;
  st.core.CommitRequest = 0;
  st.rx.StatusChanged = 0;
  st.rx.DeferredCommit = 0;
  SetField(st.rx.DecodeMark, "Hrd:");
}

void DiscardWeatherStationInput(Station& st) {
  if (st.settings.WxStationKind == 0) return;
  SerialChannel* device = DeviceChannel(st);
  const int waiting = WaitingBytes(device);
  if (waiting > 0) device->Read(waiting);
}

}  // namespace

namespace {

// DecodePacket, with the decoded text left in rx.Line alone; true when the
// line got that far.
bool DecodeIntoRxLine(Station& st, std::string& line) {
  BeginPacket(st);
  const bool prepared = PrepareLine(st, line);
  if (prepared) {
    // Handed over, not copied: the caller's buffer takes the decoder's old
    // one, and both keep their room from line to line.
    st.rx.Line.swap(line);
    const bool accepted = AcceptPacket(st);
    // The channel load counts packets heard, filtered or not; the TNC's
    // other lines (NMEA, weather, DF, prompts) took no air time.
    if (st.rx.SourceEnd > 0) ++st.core.HeardPacketCount;
    if (st.rx.OwnDigipeatHeard) ScheduleAfterDigipeat(st);
    if (accepted && FindStationRow(st)) DispatchPayload(st);
  }
  ClosePacket(st, prepared ? st.rx.Line : line);
  RefreshWeatherWindow(st);
  return prepared;
}

}  // namespace

void DecodePacket(Station& st, std::string& line) {
  if (DecodeIntoRxLine(st, line)) line = st.rx.Line;
}

void CommitDecodedLine(Station& st) {
  CoreState& c = st.core;
  c.PrevSlot = c.CurrentSlot;
  if (c.ExtraSlot >= 0) CommitUpdate(st, c.ExtraSlot, c.ExtraLine);
  if (st.rx.DeferredCommit && c.DeferredSlot >= 0) {
    const int slot = c.DeferredSlot;
    c.DeferredSlot = -1;
    c.DeferredSince = 0;
    st.core.FixWaitingForVtg = 0;
    CommitUpdate(st, slot, c.DeferredLine);
  }
  if (c.CommitRequest) CommitUpdate(st, c.PrevSlot, c.PrevLine);
}

void ReceiveTncLine(Station& st, std::string_view line) {
  // Taken out of the station while in use: a line received from within
  // this one (while a prompt waits) gets a buffer of its own.
  std::string held = std::move(st.rx.Heard);
  held.assign(line);
  ReceiveHeldLine(st, held);
  st.rx.Heard = std::move(held);
}

void ReceiveHeldLine(Station& st, std::string& line) {
  ClearPerPacketFlags(st);
  RemoveLineFeeds(line);
  FileRecentPacket(st, line);
  st.core.ExtraSlot = -1;
  ++st.core.PacketCount;
  // The line as heard, kept only for the CSV log.
  const std::string raw = st.settings.LogEnabled ? line : std::string();
  DecodeIntoRxLine(st, line);
  const bool committed = st.core.CommitRequest != 0;
  CommitDecodedLine(st);
  if (st.settings.LogEnabled) LogDecodedPacket(st, raw, committed);
  // A message the line brought is on disk before its ack goes out; one
  // that is not acked (a group's) waits for the period, so a flood of them
  // does not write the whole backup for each.
  if (!st.msg.HeldAnswers.empty()) {
    KeepNewMessages(st);
    SendHeldAnswers(st);
  }
  const int slot = st.core.CurrentSlot;
  if (slot >= 0 && (slot == st.core.LinkSlotA || slot == st.core.LinkSlotB))
    DrawLinkLine(st, st.core.LinkSlotA, st.core.LinkSlotB);
  RefreshTrafficPage(st);
}

void PollTncPort(Station& st) {
  PullTncBytes(st);
  if (!TncLineReady(st)) return;
  if (st.settings.HspMode && !st.settings.GpsOff) HspTimer(st);
  DiscardWeatherStationInput(st);
  // Read into the station's spare buffer, which keeps its room from line
  // to line.
  std::string line = std::move(st.rx.Heard);
  if (ReadTncLine(st, kTncLineTimeout, line)) {
    st.core.LastRxTime = st.core.Now;
    ReceiveHeldLine(st, line);
  }
  st.rx.Heard = std::move(line);
}

}  // namespace tavro
