#include "web/view_json.h"

#include <cctype>
#include <cmath>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "map/distance.h"
#include "map/map_state.h"
#include "map/plot_rules.h"
#include "msg/message_table.h"
#include "msg/msg_state.h"
#include "tx/tx_state.h"
#include "web/track_link.h"
#include "web/web_state.h"

namespace tavro {

namespace {

using nlohmann::json;

constexpr double kStatuteMilesPerNautical = 1.1508;

size_t At(int i) { return static_cast<size_t>(i); }

// A number rounded to places decimals, so the texts stay short and do not
// change with the last bits of a computation.
double Rounded(double v, int places) {
  const double f = std::pow(10, places);
  return std::round(v * f) / f;
}

bool Digits(std::string_view row, int col, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(CharAt(row, col + i)))) return false;
  return true;
}

// Latitude and longitude degrees with their hemisphere letters (blank
// minutes are a position's ambiguity): a row without them (a status-only
// station, a new object) has no position.
bool HasPosition(std::string_view row) {
  // The own row marks its hemisphere in lower case.
  const char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(CharAt(row, 26))));
  const char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(CharAt(row, 36))));
  return (ns == 'N' || ns == 'S') && (ew == 'E' || ew == 'W') && Digits(row, 19, 2) && Digits(row, 28, 3);
}

std::string LinkText(const Station& st, int n, const SerialChannel* channel, LinkStatus* status) {
  if (st.tx.PortRetries[At(n)].failed) return "not open";
  if (!channel || !channel->IsConfigured()) return "unset";
  if (!channel->IsOpen()) return "closed";
  *status = channel->Link();
  switch (status->kind) {
    case LinkStatus::Kind::kConnecting: return "connecting";
    case LinkStatus::Kind::kUp: return "up";
    case LinkStatus::Kind::kDown: return "down";
    default: return "local";
  }
}

json PortJson(Station& st, int n) {
  const SerialChannel* channel = st.platform.com[At(n)];
  LinkStatus status;
  json port = {{"port", "COM" + NumText(n)}, {"link", LinkText(st, n, channel, &status)}};
  const bool tnc = st.settings.TncPresent && PortNumber(st.settings.TncPortName) == n;
  port["use"] = tnc ? "TNC" : PortNumber(st.settings.DevicePortName) == n ? "device" : "";
  port["describe"] = channel && channel->IsConfigured() ? channel->Describe() : "";
  if (status.kind == LinkStatus::Kind::kDown) {
    port["retry_s"] = status.retry_s;
    port["why"] = status.why;
  } else if (st.tx.PortRetries[At(n)].failed) {
    port["why"] = st.tx.PortRetries[At(n)].why;
  }
  return port;
}

// Outgoing lines still being sent (not acknowledged, not kept on the page only).
int WaitingLines(const MsgState& m) {
  int waiting = 0;
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    const std::string& line = m.OutgoingLines[At(i)];
    if (!IsAcknowledged(line) && !IsKeptOnly(line)) ++waiting;
  }
  return waiting;
}

// The text of a line and the message number after its last "{" (a "}" and
// what follows it, the reply-ack form, dropped from the number).
void SplitNumber(std::string_view text, std::string& body, std::string& number) {
  body = WithoutMessageNumber(text);
  number.clear();
  if (body.size() >= text.size()) return;
  number = std::string(text.substr(body.size() + 1));
  if (const size_t close = number.find('}'); close != std::string::npos) number.resize(close);
}

json ReceivedJson(const MsgState& m, int i) {
  const std::string& line = m.ReceivedMessages[At(i)];
  std::string text, number;
  SplitNumber(MidView(line, 11), text, number);
  return {{"n", i}, {"from", RTrim(Left(line, 9))}, {"text", RTrim(text)}, {"number", number}, {"dupes", m.ReceivedDupes[At(i)]}};
}

std::string OutgoingState(std::string_view line) {
  if (IsAcknowledged(line)) return "acked";
  if (UCase(MidView(line, 13, 6)) == "*REJ* ") return "rejected";
  if (IsKeptOnly(line)) return "kept";
  return IsBulletinLine(line) ? "bulletin" : "waiting";
}

json OutgoingJson(Station& st, int i) {
  const MsgState& m = st.msg;
  const std::string& line = m.OutgoingLines[At(i)];
  const std::string state = OutgoingState(line);
  // An acknowledgement overwrites columns 13-18 with its mark.
  const bool marked = state == "acked" || state == "rejected";
  std::string text, number;
  SplitNumber(MidView(line, marked ? 19 : 14), text, number);
  json out = {{"line", i}, {"to", RTrim(OutgoingAddressee(line))}, {"via", RTrim(Left(line, 3))},
              {"text", RTrim(text)}, {"number", number}, {"state", state}};
  if (state == "waiting" || state == "bulletin") {
    out["next_try_s"] = Rounded(std::max(0.0, m.MessageNextTime[At(i)] - st.core.Now), 1);
    out["interval_s"] = Rounded(m.MessageInterval[At(i)], 1);
  }
  return out;
}

}  // namespace

std::string JsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

json StatusJson(Station& st) {
  const MsgState& m = st.msg;
  json ports = json::array();
  for (int n = 1; n <= 4; ++n) ports.push_back(PortJson(st, n));
  return {{"call", RTrim(Left(st.table.StationLine[0], 9))},
          {"version", kVersion},
          {"utc", st.core.UtcStamp},
          {"packets", st.core.PacketCount},
          {"stations", st.table.StationCount},
          {"capacity", st.table.StationCapacity},
          {"messages",
           {{"received", m.ReceivedCount}, {"outgoing", m.OutgoingCount}, {"waiting", WaitingLines(m)},
            {"bulletins", m.BulletinCount}}},
          {"transmit", st.settings.TransmitEnabled != 0},
          {"operator_lock", st.settings.OperatorLock != 0},
          {"metric", st.map.Metric != 0},
          {"display", st.core.DisplayMode},
          {"ports", ports}};
}

json StationRowJson(Station& st, int slot, double own_lat, double own_lon, bool own_known) {
  const std::string& row = st.table.StationLine[At(slot)];
  json out = {{"slot", slot},
              {"call", RTrim(Left(row, 9))},
              {"type", std::string(1, CharAt(row, 11))},
              {"heard", Trim(MidView(row, 12, 7))},
              {"symbol", std::string(1, CharAt(row, 27)) + CharAt(row, 37)},
              {"comment", Trim(MidView(row, 38))}};
  out["lat"] = out["lon"] = out["position"] = out["track"] = nullptr;
  out["distance_mi"] = out["bearing"] = nullptr;
  const LinePosition p = ParseLinePosition(row);
  // 0 N 0 E is what a row holds before any position was heard.
  if (HasPosition(row) && (p.lat != 0 || p.lon != 0)) {
    out["lat"] = Rounded(p.lat, 5);
    out["lon"] = Rounded(-p.lon, 5);  // east positive, as maps and other programs take it
    // The own row marks its hemispheres in lower case.
    out["position"] = UCase(MidView(row, 19, 8)) + " " + UCase(MidView(row, 28, 9));
    // A name no link can carry (the radio sends any byte) goes without one.
    if (std::string link = TrackLink(out["call"].get<std::string>()); !link.empty()) out["track"] = std::move(link);
    if (own_known && slot != 0) {
      const DistanceBearing db = GreatCircle(own_lat, own_lon, p.lat, p.lon);
      out["distance_mi"] = Rounded(db.distance * kStatuteMilesPerNautical, 2);
      out["bearing"] = Rounded(db.bearing, 0);
    }
  }
  out["course"] = out["speed"] = nullptr;
  // A weather report's "..." holds the place of a course it does not know.
  if (const CourseSpeed cs = RowCourseSpeed(row); cs.given && Digits(row, 38, 3)) {
    out["course"] = cs.course;
    out["speed"] = cs.speed;
  }
  return out;
}

json StationsJson(Station& st) {
  const std::string& own = st.table.StationLine[0];
  const bool own_known = HasPosition(own);
  const LinePosition p = ParseLinePosition(own);
  json rows = json::array();
  for (int slot = 0; slot <= st.table.StationCount; ++slot) rows.push_back(StationRowJson(st, slot, p.lat, p.lon, own_known));
  return {{"stations", std::move(rows)}};
}

std::string StationsText(Station& st, StationRowCache& cache) {
  const std::string& own = st.table.StationLine[0];
  // Only the own position moves the distances; the own row's time changes
  // with every report.
  if (const std::string_view where = MidView(own, 19, 18); where != cache.own_position) {
    cache.own_position = std::string(where);
    cache.lines.clear();
    cache.texts.clear();
  }
  const bool own_known = HasPosition(own);
  const LinePosition p = ParseLinePosition(own);
  const size_t rows = static_cast<size_t>(st.table.StationCount) + 1;
  cache.lines.resize(rows);
  cache.texts.resize(rows);
  std::string out = "{\"stations\":[";
  for (size_t slot = 0; slot < rows; ++slot) {
    const std::string& row = st.table.StationLine[slot];
    if (cache.texts[slot].empty() || cache.lines[slot] != row) {
      cache.lines[slot] = row;
      cache.texts[slot] = JsonText(StationRowJson(st, static_cast<int>(slot), p.lat, p.lon, own_known));
    }
    if (slot) out += ',';
    out += cache.texts[slot];
  }
  out += "]}";
  return out;
}

json MessagesJson(Station& st) {
  const MsgState& m = st.msg;
  json received = json::array(), outgoing = json::array();
  for (int i = 1; i <= m.ReceivedCount; ++i) received.push_back(ReceivedJson(m, i));
  for (int i = 1; i <= m.OutgoingCount; ++i) outgoing.push_back(OutgoingJson(st, i));
  return {{"received", std::move(received)}, {"outgoing", std::move(outgoing)}};
}

ViewData BuildViewData(Station& st) {
  ViewData data;
  data.status = StatusJson(st);
  data.stations = StationsText(st, st.web.rows);
  data.messages = JsonText(MessagesJson(st));
  return data;
}

}  // namespace tavro
