#include "station/payload_dispatch.h"

#include <string_view>
#include <utility>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "devices/nmea_decode.h"
#include "msg/message_rx.h"
#include "msg/message_tx.h"
#include "rx/payload.h"
#include "rx/rx_state.h"
#include "rx/weather_report.h"
#include "tx/query_reply.h"
#include "ui/dx_spots.h"
#include "ui/message_pages.h"
#include "ui/row_commands.h"

namespace tavro {

namespace {

std::string_view PayloadOf(const RxState& rx) {
  const std::string_view line = rx.Line;
  const size_t at = static_cast<size_t>(rx.PayloadStart);
  return rx.PayloadStart > 0 && at < line.size() ? line.substr(at) : std::string_view();
}

bool Begins(std::string_view s, std::string_view head) { return s.starts_with(head); }

char At(std::string_view s, int k) { return CharAt(s, k); }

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

// A "!" past the 40th character is never the late position, so only the
// first 40 are searched.
bool IsLatePosition(std::string_view p) {
  const size_t bang = p.substr(0, 40).find('!');
  return bang != std::string_view::npos && At(p, static_cast<int>(bang) + 6) == '.';
}

bool IsPositionType(char t) {
  return t == '=' || t == '@' || t == '/' || t == '*' || t == '-' || t == '!';
}

bool IsGridSquareForm(const Station& st, char t) {
  const RxState& rx = st.rx;
  const bool cq = RTrimView(rx.DestCall) == "CQ" && rx.CqPathPos > 0;
  return t == '[' || t == ']' || t == '>' || cq || st.settings.SpaceMode || st.settings.MeteorScatterMode;
}

// Queries and spots that end the packet when they are answered. The
// payload is looked at afresh after each handler: one that declines may
// still have rewritten the line.
bool AnswerGeneralQueryPacket(Station& st) {
  double messages_due = -1;
  const bool taken = AnswerGeneralQuery(st, &messages_due);
  if (messages_due >= 0) HurryMessages(st, messages_due);
  return taken;
}

bool DecodeNmeaPacket(Station& st) {
  const RxState& rx = st.rx;
  if (CharAt(rx.Line, rx.PayloadStart + 1) != '$') return false;
  DecodeHeardNmea(st, rx.Line, rx.PayloadStart, CallKey(rx.SourceCall));
  return true;
}

bool DispatchQueries(Station& st) {
  const RxState& rx = st.rx;
  const char first = At(PayloadOf(rx), 1);
  // Only these first characters can start a query or a spot.
  if (first != '?' && first != 'P' && first != 'D') return false;
  if (first == '?' && UCase(Left(PayloadOf(rx), 6)) == "?APRS?" && AnswerGeneralQueryPacket(st)) return true;
  if (Begins(PayloadOf(rx), "?WX?") && CharAt(st.table.StationLine[0], 37) == '_' && AnswerWxQuery(st)) return true;
  if ((Begins(PayloadOf(rx), "Ping! ") || Begins(PayloadOf(rx), "?CQ?")) && AnswerCqPing(st)) return true;
  if (Begins(PayloadOf(rx), "DX de ")) {
    const std::string spot = StoreDxSpot(st);
    if (!spot.empty()) PlaceDxSpot(st, spot);
    return true;
  }
  return false;
}

// Weather records, messages, objects, NMEA and positionless weather.
bool DispatchRecords(Station& st) {
  const RxState& rx = st.rx;
  std::string_view p = PayloadOf(rx);
  if (IsRawWeather(p)) {
    if (RawWeatherPacket(st)) return true;
    p = PayloadOf(rx);
  }
  if (IsMessage(p) && DecodeMessage(st)) return true;
  if (DecodeObject(st)) return true;
  const char t = At(PayloadOf(rx), 1);
  if (t == '$' && DecodeNmeaPacket(st)) return true;
  const bool known = !st.table.NewStationFlag;
  return t == '_' && known && PositionlessWeather(st);
}

// A stored beacon shows on the pages that list it.
void ShowStoredBeacon(Station& st, const BeaconStored& stored) {
  if (stored.telemetry) ShowTelemetry(st, 0);
  const int row = st.table.StatusSlot;
  if (stored.row && row >= 0 && row < static_cast<int>(st.table.StatusLines.size()))
    RefreshListRow(st, std::as_const(st.table.StatusLines)[static_cast<size_t>(row)], " Bcn");
}

}  // namespace

void DispatchPayload(Station& st) {
  RxState& rx = st.rx;
  if (DispatchQueries(st)) return;
  if (DispatchRecords(st)) return;
  const std::string_view p = PayloadOf(rx);
  rx.DataType = At(p, 1);
  // The type first: it settles most packets without a search for the "!".
  if (IsPositionType(rx.DataType) || IsLatePosition(p)) {
    DecodePosition(st);
  } else if (IsGridSquareForm(st, rx.DataType)) {
    DecodeGridSquare(st);
  }
  ShowStoredBeacon(st, StoreBeacon(st));
}

}  // namespace tavro
