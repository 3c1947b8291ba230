/*
 * Answers queries from other stations and composes the operator's own. An incoming query is
 * counted and checked against its area; then either a message reply goes out at once, or the due
 * times of the regular reports are moved so that they are sent soon. General queries wait a random
 * time when they cover a wide area. The same counter row serves incoming and outgoing queries, and
 * the texts composed here use the letters that the answering code reads. The resource line at the
 * end goes out under a temporary net address.
 */
#include "tx/query_reply.h"

#include <cmath>
#include <random>

#include "console/prompts.h"
#include "core/cw.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "map/alert_line.h"
#include "map/map_state.h"
#include "rx/rx_state.h"
#include "tx/port_setup.h"
#include "tx/tnc_init.h"
#include "tx/transmit_packet.h"
#include "tx/tx_state.h"

namespace tavro {

QueryCircle CircleOfQuery(const Station& st, const std::string& payload, bool spread) {
  QueryCircle c;
  const LinePosition own = ParseLinePosition(st.table.StationLine[0]);
  c.lat = own.lat;
  c.lon = own.lon;
  // Only the general query carries a circle; a directed one's argument
  // would be misread as one.
  if (!spread || payload.size() <= 19) return c;
  c.lat = Val(Mid(payload, 7, 6));
  // Sent with east positive, while station rows count west as positive, hence the sign change.
  c.lon = -Val(Mid(payload, 14, 7));
  c.radius = Val(Mid(payload, 22, 4));
  return c;
}

bool InsideQueryCircle(const Station& st, const QueryCircle& circle) {
  const LinePosition own = ParseLinePosition(st.table.StationLine[0]);
  const double cos_centre = std::cos(st.map.MapCenterLat * M_PI / 180);
  // Tests latitude and longitude separately, at 70 miles to the degree: a radius of 64 allows a
  // little over 0.91 degree of latitude. The comparison is strict, so a radius of 0 contains
  // nothing, not even its centre.
  return std::fabs(own.lat - circle.lat) < circle.radius / 70 &&
         std::fabs(own.lon - circle.lon) < circle.radius * cos_centre / 70;
}

namespace {

struct Soon {
  bool position = false, status = false, objects = false, messages = false;
};

void CountQuery(Station& st) {
  StationTable& t = st.table;
  const size_t row = static_cast<size_t>(t.StationCapacity + 2);
  if (row >= t.StationCounters.size()) return;
  std::string& counters = t.StationCounters[row];
  if (counters.empty()) counters = " ";
  // A single byte that wraps from 255 to 0; a new row starts from a blank, so its first count is
  // 33.
  counters[0] = static_cast<char>((static_cast<unsigned char>(counters[0]) + 1) & 0xFF);
}

// Moves the chosen reports forward to d seconds from now (and a few
// seconds apart); the time the pending messages are due by, -1 when they
// were not asked for.
double AnswerSoon(Station& st, const Soon& soon, double d) {
  TxState& tx = st.tx;
  StationTable& t = st.table;
  const double now = st.core.Now;
  if (soon.position) tx.PositionDueTime = now + d;
  if (soon.status) tx.StatusDueTime = now + d + 4;
  d += 4;
  if (soon.objects) {
    // Bounded by the time table too, which may be shorter than the station count. Row 0 is the
    // station itself, so objects start at 1.
    const int last = std::min(t.StationCount, static_cast<int>(t.StationTxTime.size()) - 1);
    for (int i = 1; i <= last; ++i) {
      float& next = t.StationTxTime[static_cast<size_t>(i)];
      // Objects are only brought forward; one due sooner keeps its time. With d = 5 and two later
      // objects, position goes at 5 s, status at 9, the objects at 9 and 11, and messages are due
      // by 13.
      if (next > now + d) next = static_cast<float>(now + d), d += 2;
    }
  }
  return soon.messages ? now + d : -1;
}

double ReplyDelay(Station& st, const QueryCircle& circle, bool spread) {
  const int u = st.settings.HfBand ? 2 : 1;
  // A small circle, under 8 miles or under 64 on HF, is answered after 5 or 10 s. A wider one adds
  // 0 to 59 s, or 0 to 119 on HF, so that the many stations it reaches do not all answer together.
  if (!spread || circle.radius < std::pow(8.0, u)) return 5.0 * u;
  std::uniform_int_distribution<int> spread_s(0, 60 * u - 1);
  return 5.0 * u + spread_s(st.core.Random);
}

std::string ReplyAck(const std::string& payload) {
  // Only the last six characters are searched, so a brace earlier in the text is not taken for a
  // message number. A payload ending in "{07" gives "}07".
  const int brace = Instr(Right(payload, 6), "{");
  if (brace == 0) return "";
  const std::string id = Mid(Right(payload, 6), brace + 1, 2);
  return id.empty() ? "" : "}" + id;
}

std::string DirectList(const Station& st) {
  std::string calls;
  for (int i = 1; i <= st.table.StationCount; ++i)
    if (CharAt(st.table.StationPath[static_cast<size_t>(i)], 1) == '*')
      calls += RTrim(Left(st.table.StationLine[static_cast<size_t>(i)], 9)) + " ";
  return calls;
}

std::string CounterText(const std::string& counters) {
  std::string text;
  for (int i = 1; i <= 12; ++i) {
    // Counts are stored as characters from 32 upwards: a blank is 0 and shows as a dot, '%' is 5.
    // Each entry is three characters wide, so longer numbers keep their last two digits.
    const int n = Asc(Mid(counters, i, 1)) - 32;
    text += n > 0 ? Right(" " + NumText(n), 2) + " " : " . ";
  }
  return text;
}

void AnswerHeard(Station& st, const std::string& to, const std::string& argument, const std::string& ack) {
  // An empty argument would match each row, since the comparison below is by prefix.
  if (argument.empty()) return;
  for (int i = 1; i <= st.table.StationCount; ++i) {
    const std::string& row = st.table.StationLine[static_cast<size_t>(i)];
    if (Left(row, static_cast<int>(argument.size())) != argument) continue;
    TransmitPacket(st, kAutoReply, ";" + Left(row, 9) + "*" + Mid(row, 12));
    TransmitPacket(st, kAutoReply, to + "Hrd " + argument + " " +
                                       CounterText(st.table.StationCounters[static_cast<size_t>(i)]) + ack);
  }
}

// The directed forms: message replies at once, or reports soon.
bool AnswerDirected(Station& st, const std::string& payload, const std::string& querier, Soon& soon) {
  const std::string text = Mid(payload, 12);
  // The message text starts at column 12, after ":", nine characters of addressee and ":". In
  // "?APRSH CALL" the letter is then at 6 and the argument at 8.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(CharAt(text, 6))));
  const std::string argument = RTrim(Mid(text, 8, 9));
  const std::string to = ":" + CallKey(querier) + ":";
  const std::string ack = ReplyAck(payload);
  if (letter == 'D') {
    // Shortened before the acknowledgement is added, so a long list cannot cut it off.
    TransmitPacket(st, kAutoReply, Left(to + "Dir= " + DirectList(st), 62) + ack);
  } else if (letter == 'H') {
    AnswerHeard(st, to, UCase(argument), ack);
  } else if (letter == 'T') {
    const int row = FindStationFrom(st, querier, 0);
    // A querier not in the table still gets a reply, with an empty path.
    const std::string path = row >= 0 ? RTrim(st.table.StationPath[static_cast<size_t>(row)]) : "";
    TransmitPacket(st, kAutoReply, to + "PATH= " + path + ack);
  } else {
    soon.position = letter == 'P';
    soon.status = letter == 'S';
    soon.objects = letter == 'O';
    soon.messages = letter == 'M';
    // An unknown letter asks for everything; this is how the "?APRS?" sent for the choice All gets
    // its answer.
    if (!soon.position && !soon.status && !soon.objects && !soon.messages) soon = {true, true, true, true};
    return false;
  }
  return true;
}

}  // namespace

bool AnswerQuery(Station& st, const std::string& payload, const std::string& querier, bool spread,
                 double* messages_due) {
  // Set first, so the caller also gets -1 when the query is out of range or answered by message.
  if (messages_due) *messages_due = -1;
  CountQuery(st);
  DrawAlertLine(st, 4);
  const QueryCircle circle = CircleOfQuery(st, payload, spread);
  if (!InsideQueryCircle(st, circle)) return false;
  Soon soon{true, true, true, true};
  // The directed form replaces the all-true selection with the reports it names; true means the
  // replies have already gone out.
  if (!spread && AnswerDirected(st, payload, querier, soon)) return true;
  const double due = AnswerSoon(st, soon, ReplyDelay(st, circle, spread));
  if (messages_due) *messages_due = due;
  return true;
}

bool AnswerGeneralQuery(Station& st, double* messages_due) {
  const RxState& rx = st.rx;
  // The result is dropped: the query counts as handled even when the station lies outside its
  // circle.
  AnswerQuery(st, Mid(rx.Line, rx.PayloadStart + 1), rx.SourceCall, true, messages_due);
  return true;
}

bool AnswerWxQuery(Station& st) {
  std::uniform_int_distribution<int> seconds(0, 29);
  // Up to 29 s of random delay keeps stations that heard the same query from sending at once.
  st.tx.PositionDueTime = st.core.Now + seconds(st.core.Random);
  return true;
}

bool AnswerCqPing(Station& st) {
  // At most one answer in 10 s. The second test lets an answer through when the clock has gone
  // back, which would otherwise silence it until the old time came round again.
  if (st.core.Now - st.tx.LastCqAnswerTime <= 10 && st.core.Now >= st.tx.LastCqAnswerTime) return false;
  SendCw(st, "CQ");
  st.tx.LastCqAnswerTime = st.core.Now;
  return true;
}

std::string OperatorQueryText(const Station& st, char choice, const std::string& station, double radius) {
  if (choice == 'R') {
    // The longitude is negated here and turned back in CircleOfQuery.
    return "?APRS?" + Left(Str(st.map.CursorLat), 6) + "," + Left(Str(-st.map.CursorLon) + "  ", 7) + "," +
           NumText(radius);
  }
  const size_t row = static_cast<size_t>(st.table.StationCapacity + 2);
  const std::string counter =
      Digits(row < st.table.StationCounters.size() ? Asc(Left(st.table.StationCounters[row], 1)) : 0, 2);
  const std::string head = ":" + CallKey(UCase(station)) + ":?AP";
  const std::string tail = " }" + counter;
  static const std::string kLetters = "PMOSDT";
  if (kLetters.find(choice) != std::string::npos) return head + "RS" + choice + tail;
  if (choice == 'H') return head + "RSH " + Fit(UCase(station), 9) + tail;
  return head + "RS?" + tail;
}

void QueryCommand(Station& st) {
  const std::string choice =
      UCase(Left(AskWithDefault(st, "QUERY:  All, Directs, Heard-other, Msgs, Objects, Posit, Rng, Status, Trace", ""), 1));
  if (choice.empty() || Instr("ADHMOPRST", choice) == 0) return;
  double radius = st.settings.HfBand ? 4096 : 64;
  std::string station;
  if (choice == "R") {
    // No range query goes out over a path containing "GATE".
    if (Instr(st.tx.PathSetting, "GATE") > 0) return;
    radius = Val(AskWithDefault(st, "Radius in miles", NumText(radius)));
  } else {
    station = UCase(Trim(AskWithDefault(st, "Query which station", "")));
    if (station.empty()) return;
  }
  st.tx.PendingPacketText = OperatorQueryText(st, choice[0], station, radius);
  st.tx.PendingPacketFlag = 1;
  // Counted after the text is built, so the packet carries the count as it stood before.
  CountQuery(st);
}

namespace {

void AskResourceLine(Station& st) {
  std::string line = Left(st.table.StationLine[0], 9) + ">" + Space(61);
  const struct {
    const char* prompt;
    int column;
  } fields[] = {{"NAME (10)", 21}, {"1st (10)", 11}, {"2nd (10)", 34}, {"3rd (10)", 44}, {"4th ( 5)", 65}};
  std::string answers[5];
  for (int i = 0; i < 5; ++i) answers[i] = AskWithDefault(st, fields[i].prompt, "");
  // Written from left to right, so where an over-long answer runs into the next field, that
  // field's text goes over it.
  for (int i : {1, 0, 2, 3, 4}) SetMid(line, fields[i].column, answers[i]);
  st.rx.OwnResourceLine = line;
}

}  // namespace

void SendResourceLine(Station& st, bool ask) {
  if (ask) AskResourceLine(st);
  const std::string line = st.rx.OwnResourceLine;
  if (line.empty() || !TransmitAllowed(st)) return;
  // From here the address is changed and must be put back; the checks above return before that.
  const std::string saved = st.settings.AltNetAddress;
  st.settings.AltNetAddress = "RESORC";
  // Makes the TNC take up the new address before the packet is sent; the pause gives it time.
  InitialiseTnc(st, 0);
  TncPause(st, 2);
  TransmitPacket(st, kSingleTx, "DX de " + line);
  // Lets the packet leave before the old address is restored and the TNC set up again.
  TncPause(st, 4);
  st.rx.ResourceLines[0] = Fit(line, 70);
  st.settings.AltNetAddress = saved;
  InitialiseTnc(st, 0);
}

}  // namespace tavro
