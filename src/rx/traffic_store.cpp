// Traffic between other stations and DX-cluster mail, kept for the traffic page.
#include "core/station.h"
#include "core/text.h"
#include "rx/payload.h"

namespace tavro {

namespace {

constexpr int kTrafficRows = 40;
constexpr std::string_view kSeverities = "!WARN ?WATCH+ADVIS*DRILL-CANCL=TEST ";

// Source call, ">" and the end of the type tag, 11 characters in all, so the
// traffic plot can match the addressee by the end of its call.
std::string TrafficHeader(std::string_view source_call, std::string_view type_tag) {
  std::string call = RTrim(Left(source_call, 9));
  int room = 10 - static_cast<int>(call.size());
  return Fit(call + ">" + Right(RTrim(type_tag), room), 11);
}

char SeverityCode(std::string_view line, int text_pos) {
  std::string five = Mid(line, text_pos + 5, 5);
  int at = static_cast<int>(five.size()) == 5 ? Instr(kSeverities, five) : 0;
  return at > 1 ? CharAt(kSeverities, at - 1) : ':';
}

}  // namespace

void StoreTraffic(Station& st, std::string_view line, int text_pos, std::string_view source_call,
                  std::string_view type_tag) {
  std::string text = Mid(line, text_pos + 10);
  if (UCase(Left(text, 4)) == ":ACK") return;
  if (static_cast<int>(st.table.TrafficLines.size()) <= kTrafficRows) {
    st.table.TrafficLines.resize(kTrafficRows + 1, std::string(80, ' '));
  }
  std::string compared = Fit(Mid(text, 2), 68);
  for (int i = 1; i <= kTrafficRows; ++i) {
    if (MidView(st.table.TrafficLines[static_cast<size_t>(i)], 13, 68) == compared) return;
  }
  st.table.TrafficIndex = st.table.TrafficIndex >= kTrafficRows || st.table.TrafficIndex < 1 ? 1 : st.table.TrafficIndex + 1;
  std::string row = Fit(TrafficHeader(source_call, type_tag) + text, 80);
  char code = SeverityCode(line, text_pos);
  if (code != ':') SetChar(row, 12, code);
  st.table.TrafficLines[static_cast<size_t>(st.table.TrafficIndex)] = row;
  st.table.TrafficChanged = -1;
  if ((st.settings.PrintMode & 16) && st.platform.printer) st.platform.printer->PrintLine(RTrim(row));
}

}  // namespace tavro
