// The dispatch of a packet's payload to its decoder, in the fixed order of
// the tests; what no decoder takes is kept as the station's beacon text.
#include <functional>
#include <string_view>

#include "core/station.h"
#include "core/text.h"
#include "rx/decode_packet.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

std::string_view PayloadOf(const RxState& rx) {
  const std::string_view line = rx.Line;
  const size_t at = static_cast<size_t>(rx.PayloadStart);
  return rx.PayloadStart > 0 && at < line.size() ? line.substr(at) : std::string_view();
}

bool Begins(std::string_view s, std::string_view head) { return s.starts_with(head); }

char At(std::string_view s, int k) { return CharAt(s, k); }

// A handler of a later decoder: it takes the packet when it is there and
// says so.
bool Handled(Station& st, const std::function<bool(Station&)>& handler) { return handler && handler(st); }

bool IsRawWeather(std::string_view p) {
  const size_t n = p.size();
  if (Begins(p, "!!")) return n == 42 || n == 46 || n == 50;
  if (Begins(p, "$ULT")) return n == 49 || n == 53 || n == 57;
  return n == 14 && (Begins(p, "#") || Begins(p, "*"));
}

// ":" + 9-character addressee + ":", or the addressee without the leading
// ":" when it looks like one (blank tail, an SSID, or a bulletin).
bool IsMessage(std::string_view p) {
  if (At(p, 1) == ':' && At(p, 11) == ':') return true;
  if (At(p, 10) != ':') return false;
  return Mid(p, 7, 3) == "   " || Instr(Mid(p, 4, 4), "-") > 0 || Begins(p, "BLN");
}

bool IsLatePosition(std::string_view p) {
  const int bang = Instr(p, "!");
  return bang > 0 && bang <= 40 && At(p, bang + 5) == '.';
}

bool IsPositionType(char t) {
  return t == '=' || t == '@' || t == '/' || t == '*' || t == '-' || t == '!';
}

bool IsGridSquareForm(const Station& st, char t) {
  const RxState& rx = st.rx;
  const bool cq = RTrim(rx.DestCall) == "CQ" && rx.CqPathPos > 0;
  return t == '[' || t == ']' || t == '>' || cq || st.settings.SpaceMode || st.settings.MeteorScatterMode;
}

// Queries and spots that end the packet when they are answered. The
// payload is looked at afresh after each handler: one that declines may
// still have rewritten the line.
bool DispatchQueries(Station& st) {
  Hooks& h = st.hooks;
  const RxState& rx = st.rx;
  const bool query = At(PayloadOf(rx), 1) == '?';
  if (query && UCase(Left(PayloadOf(rx), 6)) == "?APRS?" && Handled(st, h.AnswerGeneralQuery)) return true;
  const bool own_weather = CharAt(st.table.StationLine[0], 37) == '_';
  if (Begins(PayloadOf(rx), "?WX?") && own_weather && Handled(st, h.AnswerWxQuery)) return true;
  if ((Begins(PayloadOf(rx), "Ping! ") || Begins(PayloadOf(rx), "?CQ?")) && Handled(st, h.AnswerCqPing)) return true;
  if (Begins(PayloadOf(rx), "DX de ")) {
    StoreDxSpot(st);
    return true;
  }
  return false;
}

// Weather records, messages, objects, NMEA and positionless weather.
bool DispatchRecords(Station& st) {
  Hooks& h = st.hooks;
  const RxState& rx = st.rx;
  if (IsRawWeather(PayloadOf(rx)) && Handled(st, h.DecodeRawWeather)) return true;
  if (IsMessage(PayloadOf(rx)) && Handled(st, h.DecodeMessage)) return true;
  if (DecodeObject(st)) return true;
  const char t = At(PayloadOf(rx), 1);
  if (t == '$' && Handled(st, h.DecodeNmeaPacket)) return true;
  const bool known = !st.table.NewStationFlag;
  return t == '_' && known && Handled(st, h.DecodePositionlessWeather);
}

}  // namespace

void DispatchPayload(Station& st) {
  RxState& rx = st.rx;
  if (DispatchQueries(st)) return;
  if (DispatchRecords(st)) return;
  const std::string_view p = PayloadOf(rx);
  rx.DataType = At(p, 1);
  if (IsLatePosition(p) || IsPositionType(rx.DataType)) {
    DecodePosition(st);
  } else if (IsGridSquareForm(st, rx.DataType)) {
    DecodeGridSquare(st);
  }
  StoreBeacon(st);
}

}  // namespace tavro
