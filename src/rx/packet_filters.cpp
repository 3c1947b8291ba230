#include "rx/packet_filters.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "platform/serial.h"
#include "rx/decode_packet.h"
#include "rx/header_split.h"
#include "rx/path_analysis.h"
#include "rx/rx_state.h"
#include "rx/weather_report.h"

namespace tavro {

namespace {

// A call field without its trailing blanks. A field holds a call of a few
// characters: a plain walk back beats the general trim's word steps.
std::string_view TrimmedCall(std::string_view field) {
  size_t end = field.size();
  while (end > 0 && field[end - 1] == ' ') --end;
  return field.substr(0, end);
}

// Two call fields of 9 characters compared as one word and a byte, the
// usual case, without a call; other sizes as texts.
bool SameField(std::string_view a, std::string_view b) {
  if (a.size() != 9 || b.size() != 9) return a == b;
  uint64_t x, y;
  std::memcpy(&x, a.data(), 8);
  std::memcpy(&y, b.data(), 8);
  return x == y && a[8] == b[8];
}

std::string OwnCall(const Station& st) { return Left(st.table.StationLine[0], 9); }

// The own call as the table keys it, read in place.
std::string_view OwnKey(const Station& st) { return MidView(st.table.StationLine[0], 1, 9); }

char PayloadChar(const RxState& rx, int k) { return CharAt(rx.Line, rx.PayloadStart + k); }

std::string_view Payload(const RxState& rx) {
  std::string_view line = rx.Line;
  if (rx.PayloadStart < 1 || rx.PayloadStart >= static_cast<int>(line.size())) return {};
  return line.substr(static_cast<size_t>(rx.PayloadStart));
}

bool StartsWith(std::string_view s, std::string_view head) { return s.starts_with(head); }

void ShowGameMove(Station& st) {
  st.rx.GameHisMove = IVal(Mid(Payload(st.rx), 34, 4));
  ShowNotice(st, "My Move #" + Str(st.rx.GameMyMove) + "    His #" + Str(st.rx.GameHisMove), 15);
}

// Special, altNet and Game modes: only the own net's traffic passes.
// Kept out of line: the modes are seldom on, and the accept test stays
// small without them.
[[gnu::noinline]] void FilterOwnNet(Station& st, std::string_view field) {
  RxState& rx = st.rx;
  const std::string& alt = st.settings.AltNetAddress;
  const std::string_view dest = TrimmedCall(field);
  rx.AprsAccept = 1;
  if (!alt.empty() && StartsWith(dest, alt)) return;
  if (StartsWith(dest, "GA")) {
    ShowGameMove(st);
    return;
  }
  const bool to_me = Instr(Payload(rx), RTrim(OwnCall(st))) > 0;
  const bool ack = Instr(UCase(rx.Line), ":ACK", rx.PayloadStart + 10) > 0;
  if (!StartsWith(dest, "SP") && !to_me && !ack) rx.AprsAccept = 0;
}

void FilterPrivateNet(Station& st, std::string_view field) {
  if (!st.settings.SpecialMode && st.settings.AltNetAddress.empty() && !st.settings.GameMode) return;
  FilterOwnNet(st, field);
}

[[gnu::noinline]] void HandleDgps(Station& st) {
  RxState& rx = st.rx;
  ShowNotice(st, "DGPS ACTIVE ON FREQ", 11);
  if (st.settings.GpsOnDevicePort && st.settings.DgpsForward) {
    SerialChannel* device = DeviceChannel(st);
    if (device && device->IsOpen()) device->Write(Payload(rx));
  }
  if (PayloadChar(rx, 20) == '.') rx.AprsAccept = 1;
}

// The destination prefixes of APRS traffic, as a bit per second letter
// for each first letter.
constexpr std::string_view kPrefixes = "AP,BE,ID,CQ,DF,DR,DX,GP,MA,MI,NE,NA,QS,QT,SP,SY,TC,TE,TR,WI,WX,ZI";

struct PrefixTable {
  uint32_t second[26] = {};
  constexpr PrefixTable() {
    for (size_t k = 0; k + 2 <= kPrefixes.size(); k += 3)
      second[kPrefixes[k] - 'A'] |= 1u << (kPrefixes[k + 1] - 'A');
  }
};
constexpr PrefixTable kPrefixTable;

bool AcceptedPrefix(std::string_view dest) {
  const char a = CharAt(dest, 1), b = CharAt(dest, 2);
  if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z') return false;
  return (kPrefixTable.second[a - 'A'] >> (b - 'A')) & 1u;
}

}  // namespace

void MasterRelay(Station& st, const std::string& line) {
  const std::string& tag = st.rx.MasterRelayTag;
  if (tag.empty()) return;
  int x = Instr(line, tag, 4) - 1;
  const int v = Instr(line, ">AIR:", 4);
  if (v > 0) x = v + 3;
  if (x <= 0) return;
  const int colon = Instr(line, ":", x);
  if (colon == 0) return;
  SendToTnc(st, "}" + Left(line, x) + "," + RTrim(OwnCall(st)) + "*" + Mid(line, colon));
}

bool HandleWeatherStationLine(Station& st, const std::string& line) {
  if (!StartsWith(line, "!!") || st.settings.WxStationKind == 0) return false;
  st.core.CurrentSlot = 0;
  RawWeatherOnTncPort(st, line);
  return true;
}

void RewriteDxClusterLine(Station& st, std::string& line) {
  if (CharAt(line, 37) != '-' || MidView(line, 46, 2) != "Z ") return;
  line = RTrim(st.rx.DupeSource) + ">DXmail:" + line;
  st.rx.DxMail = -1;
}

namespace {

// The own packet heard back; kept out of line so the test before it
// stays a leaf.
[[gnu::noinline]] bool OwnPacketStops(Station& st) {
  RxState& rx = st.rx;
  rx.DecodeMark = "My:";
  rx.OwnHeardTime = st.core.Now;
  OwnPacketHeard(st);
  if (PayloadChar(rx, 1) == '$' && st.settings.GpsViaTnc == 99) {
    rx.DecodeMark = "MY$";
    return false;
  }
  return true;
}

[[gnu::noinline]] bool MarkImplausible(RxState& rx) {
  rx.DecodeMark = "Hdr?";
  return true;
}

[[gnu::noinline]] bool MarkDuplicate(RxState& rx) {
  rx.DecodeMark = "DUP:";
  return true;
}

}  // namespace

bool StopOwnPacket(Station& st) {
  if (!SameField(st.rx.SourceCall, OwnKey(st))) return false;
  return OwnPacketStops(st);
}

bool ImplausibleHeader(Station& st) {
  RxState& rx = st.rx;
  const int ps = rx.PayloadStart;
  const bool keep_short = st.settings.SpaceMode || st.settings.MeteorScatterMode;
  if (ps < 7 || ps < rx.SourceEnd + 3 || (ps > static_cast<int>(rx.Line.size()) - 3 && !keep_short))
    return MarkImplausible(rx);
  return false;
}

void AcceptDestination(Station& st) {
  RxState& rx = st.rx;
  if (st.settings.TncType == -1) rx.SourceEnd = AeaSourceEnd(rx.Line, rx.SourceEnd, rx.PayloadStart);
  DestinationInto(rx.DestCall, rx.Line, rx.SourceEnd, rx.PayloadStart);
  // The field is 9 characters: a call without trailing blanks compares as
  // the padded field.
  const std::string_view dest = rx.DestCall;
  rx.AprsAccept = 0;
  if (dest == "DGPS     ") HandleDgps(st);
  if (AcceptedPrefix(dest)) rx.AprsAccept = 1;
  rx.CqPathPos = dest == "CQ       " ? Instr(rx.Line, "*,", rx.SourceEnd) : 0;
  const std::string_view payload = Payload(rx);
  if (StartsWith(payload, "DX") || !rx.AprsOnlyFilter || st.settings.SpaceMode || st.settings.MeteorScatterMode ||
      StartsWith(payload, "]"))
    rx.AprsAccept = 1;
  // The private net has the last word: otherwise the other accept rules
  // would let every packet through again.
  FilterPrivateNet(st, dest);
}

bool IsDuplicate(Station& st) {
  RxState& rx = st.rx;
  rx.DataType = PayloadChar(rx, 1);
  const int type = static_cast<unsigned char>(rx.DataType);
  if (std::fabs(st.core.Now - rx.DupeTime) > 8) rx.DupeType = -1;
  const bool repeatable = rx.DataType == ':' || rx.DataType == ';' || rx.DataType == ' ';
  if (type == rx.DupeType && !repeatable && SameField(rx.SourceCall, rx.DupeSource)) return MarkDuplicate(rx);
  if (rx.DupeSource.size() == 9 && rx.SourceCall.size() == 9) {
    std::memcpy(rx.DupeSource.data(), rx.SourceCall.data(), 9);
  } else {
    SetField(rx.DupeSource, rx.SourceCall);
  }
  rx.DupeType = type;
  rx.DupeTime = st.core.Now;
  return false;
}

}  // namespace tavro
