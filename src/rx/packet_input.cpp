#include "rx/packet_input.h"

#include <algorithm>

#include "core/commit.h"
#include "core/ports.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_input.h"
#include "platform/serial.h"
#include "rx/decode_packet.h"
#include "rx/rx_state.h"
#include "rx/view_buffer.h"
#include "tx/tnc_port.h"

namespace tavro {

namespace {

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
  st.rx.DecodeMark = "Hrd:";
}

void Commit(Station& st, int slot, const std::string& line) {
  st.core.CurrentSlot = slot;
  st.core.WorkLine = line;
  CommitUpdate(st);
}

void DiscardWeatherStationInput(Station& st) {
  if (st.settings.WxStationKind == 0) return;
  SerialChannel* device = DeviceChannel(st);
  const int waiting = WaitingBytes(device);
  if (waiting > 0) device->Read(waiting);
}

}  // namespace

void DropLeadingControls(std::string& line) {
  size_t cut = 0;
  while (cut < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[cut]);
    if (c >= 32 || c == 2) break;
    ++cut;
  }
  line.erase(0, cut);
}

bool ReadTncLine(Station& st, double timeout_s, std::string& line) {
  PullTncBytes(st);
  if (!TncLineReady(st, timeout_s)) return false;
  std::string& buffer = st.core.TncRxBuffer;
  const size_t cr = buffer.find('\r');
  if (cr != std::string::npos) {
    line.assign(buffer, 0, cr);
    buffer.erase(0, cr + 1);
    DropLeadingLineFeeds(buffer);
  } else {
    line.swap(buffer);
    buffer.clear();
  }
  DropLeadingControls(line);
  return true;
}

void CommitDecodedLine(Station& st) {
  CoreState& c = st.core;
  c.PrevSlot = c.CurrentSlot;
  if (c.ExtraSlot >= 0) Commit(st, c.ExtraSlot, c.ExtraLine);
  if (st.rx.DeferredCommit && c.DeferredSlot >= 0) {
    const int slot = c.DeferredSlot;
    c.DeferredSlot = -1;
    c.DeferredSince = 0;
    st.core.FixWaitingForVtg = 0;
    Commit(st, slot, c.DeferredLine);
  }
  if (c.CommitRequest) Commit(st, c.PrevSlot, c.PrevLine);
}

void ReceiveTncLine(Station& st, std::string line) {
  ClearPerPacketFlags(st);
  RemoveLineFeeds(line);
  FileRecentPacket(st, line);
  st.core.ExtraSlot = -1;
  ++st.core.PacketCount;
  DecodePacket(st, line);
  CommitDecodedLine(st);
  const int slot = st.core.CurrentSlot;
  if (slot >= 0 && (slot == st.core.LinkSlotA || slot == st.core.LinkSlotB) && st.hooks.DrawLinkLine)
    st.hooks.DrawLinkLine(st);
}

void PollTncPort(Station& st) {
  PullTncBytes(st);
  if (!TncLineReady(st)) return;
  if (st.settings.HspMode && !st.settings.GpsOff && st.hooks.HspPortTimer) st.hooks.HspPortTimer(st);
  DiscardWeatherStationInput(st);
  std::string line;
  if (!ReadTncLine(st, kTncLineTimeout, line)) return;
  st.core.LastRxTime = st.core.Now;
  ReceiveTncLine(st, std::move(line));
}

}  // namespace tavro
