#include "rx/decode_packet.h"

#include <algorithm>
#include <cstring>

#include "core/ports.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "platform/serial.h"
#include "rx/header_split.h"
#include "rx/packet_filters.h"
#include "rx/path_analysis.h"
#include "rx/payload.h"
#include "rx/rx_state.h"
#include "rx/view_buffer.h"

namespace tavro {

namespace {

constexpr int kLongLine = 165;

char PayloadChar(const RxState& rx, int k) { return CharAt(rx.Line, rx.PayloadStart + k); }

// The payload after the ":"; empty when there is none.
std::string_view PayloadOf(const RxState& rx) {
  const size_t at = static_cast<size_t>(rx.PayloadStart);
  if (rx.PayloadStart <= 0 || rx.Line.size() < at) return {};
  return std::string_view(rx.Line).substr(at);
}

// A field of 9 blanks, kept in its own buffer.
inline void Blank9(std::string& field) {
  if (field.size() == 9) {
    // A fixed width: stored in place, no call.
    std::memset(field.data(), ' ', 9);
  } else {
    field.assign(9, ' ');
  }
}

}  // namespace

void BeginPacket(Station& st) {
  RxState& rx = st.rx;
  SetField(rx.DecodeMark, "Hrd:");
  rx.HeardMark = ' ';
  rx.PayloadStart = 0;
  rx.SourceEnd = 0;
  Blank9(rx.SourceCall);
  Blank9(rx.HeardCall);
  Blank9(rx.DestCall);
  rx.DataType = ' ';
  rx.AprsAccept = 0;
  rx.CqPathPos = 0;
  rx.DxMail = 0;
  rx.PathTooLong = 0;
  rx.StatusChanged = -1;
  rx.ObjectFlag = 0;
  rx.ObjectKilled = 0;
  rx.MicEVariant.clear();
  rx.MicETelemetry.clear();
  rx.MicEStatus.clear();
  rx.OwnDigipeatHeard = 0;
  st.core.CurrentSlot = -1;
}

namespace {

// Mic-E packets carry their latitude in the destination and are always
// accepted.
void RecogniseMicE(Station& st) {
  RxState& rx = st.rx;
  const std::string_view line = rx.Line;
  const size_t at = static_cast<size_t>(rx.PayloadStart);
  if (at >= line.size()) return;
  if (MicEVariantOf(line.substr(at)).empty()) return;
  // The destination is copied out: the decoder may rewrite the line.
  const std::string_view dest = MidView(rx.Line, rx.SourceEnd + 2, 6);
  char dest6[6];
  dest.copy(dest6, sizeof dest6);
  DecodeMicE(st, std::string_view(dest6, dest.size()));
  rx.AprsAccept = 1;
}

}  // namespace

bool AcceptPacket(Station& st) {
  RxState& rx = st.rx;
  if (!SplitHeader(st)) return false;
  if (StopOwnPacket(st)) return false;
  if (ImplausibleHeader(st)) return false;
  if (StopOnPath(st)) return false;
  AcceptDestination(st);
  RecogniseMicE(st);
  if (rx.AprsAccept != 1) {
    SetField(rx.DecodeMark, "To?");
    return false;
  }
  SetField(rx.DecodeMark, "OK-");
  if (rx.DxMail) {
    StoreTraffic(st, rx.Line, rx.PayloadStart - 10, rx.SourceCall, "DXmail");
    return false;
  }
  return !IsDuplicate(st);
}

namespace {

// The text begins in the header: the search need not read the payload.
bool HeaderHolds(const RxState& rx, std::string_view text) {
  if (rx.PayloadStart <= 1) return false;
  const std::string_view head = std::string_view(rx.Line).substr(0, static_cast<size_t>(rx.PayloadStart) - 2 + text.size());
  return head.find(text, static_cast<size_t>(std::max(rx.SourceEnd, 1) - 1)) != std::string_view::npos;
}

std::string& RowOf(Station& st, int slot) { return st.table.StationLine[static_cast<size_t>(slot)]; }

void PlaceNearDigipeater(Station& st) {
  const RxState& rx = st.rx;
  VicinityPlace(st, rx.Line, rx.SourceEnd, rx.PayloadStart);
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The list is split again only when its text changes; the match is the
// one InCommaList makes (spaces trimmed, letters of either case).
bool IsSpecialCall(Station& st, std::string_view call) {
  RxState& rx = st.rx;
  const std::string& list = st.settings.SpecialCalls;
  if (!rx.SpecialCallsSplit || rx.SpecialCallsText != list) {
    rx.SpecialCallsSplit = true;
    rx.SpecialCallsText = list;
    rx.SpecialCallKeys.clear();
    for (size_t from = 0; from <= list.size();) {
      const size_t comma = std::min(list.find(',', from), list.size());
      const std::string_view entry = TrimSpaces(std::string_view(list).substr(from, comma - from));
      if (!entry.empty()) rx.SpecialCallKeys.push_back(UCase(entry));
      from = comma + 1;
    }
  }
  if (rx.SpecialCallKeys.empty()) return false;
  const std::string_view wanted = TrimSpaces(call);
  if (wanted.empty()) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (const std::string& key : rx.SpecialCallKeys) {
    if (key.size() != wanted.size()) continue;
    size_t k = 0;
    while (k < key.size() && key[k] == upper(wanted[k])) ++k;
    if (k == key.size()) return true;
  }
  return false;
}

}  // namespace

bool FindStationRow(Station& st) {
  RxState& rx = st.rx;
  // A space station of the list: the satellite auto mode may act.
  if (IsSpecialCall(st, rx.SourceCall)) rx.SatelliteHeardTime = st.core.Now;
  FindStation(st, rx.SourceCall);
  if (st.core.CurrentSlot < 0) {
    if (rx.DataType == '-') {
      rx.DecodeMark = "Kll:";
      return false;
    }
    AddStation(st, rx.SourceCall);
    PlaceNearDigipeater(st);
  } else if (HeaderHolds(rx, "BOX")) {
    PlaceNearDigipeater(st);
  }
  // The row is taken through the changing access only where it is written:
  // that access has the call index look at the row again.
  if (MidView(rx.DestCall, 1, 4) == "SPCL") SetChar(RowOf(st, st.core.CurrentSlot), 10, 'S');
  const std::string_view payload = PayloadOf(rx);
  if (payload.starts_with("<IGATE,")) {
    SetChar(RowOf(st, st.core.CurrentSlot), 10, PayloadChar(rx, 8) == 'C' ? ' ' : 'I');
    return false;
  }
  if (payload.starts_with("**")) {
    SetChar(rx.Line, rx.PayloadStart + 1, '>');
    rx.DataType = '>';
  }
  return true;
}

void ClosePacket(Station& st, const std::string& line) {
  RxState& rx = st.rx;
  const int slot = st.core.CurrentSlot;
  // Only a line whose header was split names the station's path.
  if (slot > 0 && slot <= st.table.StationCapacity + 1 && rx.PayloadStart > 0) {
    if (!rx.ObjectKilled) {
      // The heard mark, then the header up to its ":", over blanks.
      std::string& path = st.table.StationPath[static_cast<size_t>(slot)];
      constexpr size_t kWidth = StationTable::kPathWidth;
      path.resize(kWidth);
      const size_t header = std::min({static_cast<size_t>(rx.PayloadStart), rx.Line.size(), kWidth - 1});
      path[0] = rx.HeardMark;
      // Blanks of a fixed width are a few stores; only the header's copy
      // has a length of its own.
      std::memset(path.data() + 1, ' ', kWidth - 1);
      std::memcpy(path.data() + 1, rx.Line.data(), header);
    }
    std::string& counters = st.table.StationCounters[static_cast<size_t>(slot)];
    if (counters.empty()) counters = Space(StationTable::kCounterWidth);
    const unsigned char count = static_cast<unsigned char>(counters[0]);
    if (count < 127) counters[0] = static_cast<char>(count + 1);
  }
  if (line.size() > 12) QueueOnStatusRow(st, 2, rx.DecodeMark);
}

bool OverlongLine(Station& st, const std::string& line) {
  if (static_cast<int>(line.size()) <= kLongLine) return false;
  st.rx.DecodeMark = "Long";
  return true;
}

}  // namespace tavro
