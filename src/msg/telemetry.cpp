/*
 * Turns telemetry definitions and received rows into labelled, scaled text. Definitions start as
 * TelemetryTexts, are overwritten by ApplyParameterMessages, and are split once by SplitTelemetry
 * into 13 channels. TelemetryValues then formats a row with that result, passing the five analog
 * values through ScaleChannel and comparing the eight bits with the senses. Text columns count
 * from 1, while the arrays count from 0.
 */
#include "msg/telemetry.h"

#include <algorithm>

#include "core/station.h"
#include "core/text.h"
#include "msg/msg_state.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

// Replaces the definition named by the first four characters of text.
void TakeParameter(TelemetryTexts& t, std::string_view text, std::string_view value) {
  // The match is exact and case-sensitive; a text starting with another word leaves the
  // definitions as they are.
  const std::string_view word = MidView(text, 1, 4);
  const std::string v = RTrim(value);
  if (word == "PARM") t.parm = v;
  else if (word == "UNIT") t.unit = v;
  else if (word == "EQNS") t.eqns = v;
  else if (word == "BITS") t.bits = v;
}

// A message number after the BITS title is not part of it.
std::string WithoutNumber(const std::string& text) {
  const int len = static_cast<int>(text.size());
  // The search starts six characters from the end, so a "{" earlier in the title is kept as text.
  const int brace = Instr(text, "{", std::max(1, len - 5));
  return brace > 0 ? Left(text, brace - 1) : text;
}

// A definition with too few fields gives empty texts for the rest instead of reading past the end.
std::string Field(const std::vector<std::string>& fields, size_t i) { return i < fields.size() ? fields[i] : ""; }

}  // namespace

TelemetryTexts SatelliteTelemetryTexts() {
  TelemetryTexts t;
  t.widths = "5555533333343";
  t.parm = "Bat-A,Bat-B,I-Bat,T-Stk,T-Bat,U-A,U-B,GPS,Rst,C72,H/M,LEDS,SYN";
  t.unit = "Volts,Volts,mAmps,Deg C,Deg C,off,off,ON,ON,ON,TBD,ON,ON";
  t.eqns = "0,.0983,0,0,.0983,0,-.0028,-1.076,219.6,0,.3414,-19.71,0,.3414,-19.71";
  t.bits = "00000000,QVSAT Side-";
  return t;
}

std::vector<std::string> TelemetryFields(std::string_view text) {
  int end = static_cast<int>(text.size());
  // For "a,b{12" the brace is at 4, so end becomes 3 and the fields are "a" and "b".
  const int brace = Instr(text, "{", std::max(1, end - 6));
  if (brace > 0) end = brace - 1;
  std::vector<std::string> fields;
  const std::string_view body = text.substr(0, static_cast<size_t>(end));
  size_t from = 0;
  // The last field is added before the loop ends, so empty text gives one empty field and a
  // trailing comma gives an empty last one.
  for (;;) {
    const size_t comma = body.find(',', from);
    fields.emplace_back(body.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return fields;
}

TelemetryDefinition SplitTelemetry(const TelemetryTexts& t) {
  TelemetryDefinition d;
  const std::vector<std::string> names = TelemetryFields(t.parm);
  const std::vector<std::string> units = TelemetryFields(t.unit);
  const std::vector<std::string> eqns = TelemetryFields(t.eqns);
  // Indexes 0 to 4 are the analog channels, 5 to 12 the bits.
  for (size_t i = 0; i < 13; ++i) {
    d.widths[i] = std::clamp(IVal(Mid(t.widths, static_cast<int>(i) + 1, 1)), 0, 9);
    d.names[i] = Field(names, i);
    d.units[i] = Field(units, i);
  }
  for (size_t i = 0; i < 15; ++i) d.eqns[i] = Val(Field(eqns, i));
  const std::string bits = WithoutNumber(t.bits);
  // Characters 1 to 8 are the senses, 9 is the comma that gets skipped, and the title starts at
  // 10.
  d.senses = Fit(bits, 8);
  d.title = Mid(bits, 10);
  return d;
}

void ApplyParameterMessages(const Station& st, TelemetryTexts& t) {
  const std::vector<std::string>& traffic = st.table.TrafficLines;
  // The four-letter word fills columns 13 to 16, column 17 is skipped, and the value starts at 18.
  // Outgoing lines have the same layout one column later.
  for (size_t i = 1; i < traffic.size(); ++i) TakeParameter(t, MidView(traffic[i], 13, 4), Mid(traffic[i], 18));
  const MsgState& m = st.msg;
  // Own lines are applied after the heard ones, so they win when both define the same word.
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    const std::string& line = m.OutgoingLines[At(i)];
    TakeParameter(t, MidView(line, 14, 4), WithoutNumber(Mid(line, 19)));
  }
}

double ScaleChannel(const TelemetryDefinition& d, int n, double x) {
  // Each channel owns three coefficients in a row: n = 3 uses eqns[6] to eqns[8]. With the
  // satellite texts and x = 100 that is -28 - 107.6 + 219.6 = 84.
  const size_t k = static_cast<size_t>(std::clamp(n, 1, 5) - 1) * 3;
  return d.eqns[k] * x * x + d.eqns[k + 1] * x + d.eqns[k + 2];
}

std::string TelemetryValues(const TelemetryDefinition& d, std::string_view row, bool side_b) {
  std::string out;
  for (int n = 1; n <= 5; ++n) {
    // The analog values are three characters wide and start at columns 24, 28, 32, 36 and 40.
    double x = Val(MidView(row, 24 + 4 * (n - 1), 3));
    // Side B corrects channels 3 to 5 before scaling: a raw 100 becomes 100.5.
    if (side_b && n >= 3) x = x * 1.18 - 17.5;
    out += Fit(Str(ScaleChannel(d, n, x)), d.widths[At(n - 1)] + 1);
  }
  for (int n = 1; n <= 8; ++n) {
    // A bit counts as on when it equals its sense character, so a sense of "0" shows the unit
    // label for a 0 bit. The bits stand in columns 44 to 51.
    const bool on = CharAt(row, 43 + n) == CharAt(d.senses, n);
    out += Fit(on ? d.units[At(n + 4)] : "...    ", d.widths[At(n + 4)] + 1);
  }
  return out;
}

bool IsTelemetryRow(std::string_view row) { return MidView(row, 18, 2) == "T#" && CharAt(row, 23) == ','; }

char SatelliteSide(const Station& st, std::string_view row) {
  const std::string call = RTrim(MidView(row, 1, 9));
  // The empty test is needed because every text ends with an empty suffix, which would put each
  // call on side A. When both suffixes fit, A wins.
  if (!st.msg.SatelliteSuffixA.empty() && call.ends_with(st.msg.SatelliteSuffixA)) return 'A';
  if (!st.msg.SatelliteSuffixB.empty() && call.ends_with(st.msg.SatelliteSuffixB)) return 'B';
  return ' ';
}

}  // namespace tavro
