// Traffic between other stations and DX-cluster mail, kept for the traffic page.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/station.h"
#include "core/text.h"
#include "rx/payload.h"

namespace tavro {

namespace {

constexpr int kTrafficRows = 40;
constexpr std::string_view kSeverities = "!WARN ?WATCH+ADVIS*DRILL-CANCL=TEST ";

// Source call, ">" and the end of the type tag, 11 characters in all, so the
// traffic plot can match the addressee by the end of its call.
void WriteTrafficHeader(std::string& row, std::string_view source_call, std::string_view type_tag) {
  const std::string_view call = RTrimView(source_call.substr(0, std::min<size_t>(source_call.size(), 9)));
  const std::string_view tag = RTrimView(type_tag);
  const size_t room = 10 - call.size();
  row.assign(call);
  row += '>';
  row += tag.substr(tag.size() > room ? tag.size() - room : 0);
  row.resize(11, ' ');
}

char SeverityCode(std::string_view line, int text_pos) {
  const std::string_view five = MidView(line, text_pos + 5, 5);
  int at = static_cast<int>(five.size()) == 5 ? Instr(kSeverities, five) : 0;
  return at > 1 ? CharAt(kSeverities, at - 1) : ':';
}

bool IsAck(std::string_view text) {
  if (text.size() < 4 || text[0] != ':') return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return upper(text[1]) == 'A' && upper(text[2]) == 'C' && upper(text[3]) == 'K';
}

// Whether a row already holds the text (blank-padded to the 68 text columns).
bool Stored(const std::vector<std::string>& rows, const char (&compared)[68]) {
  // The text columns are 13 to 80: a shorter row cannot hold the text.
  constexpr size_t kFrom = 12;
  constexpr size_t kEnd = kFrom + sizeof compared;
  for (int i = 1; i <= kTrafficRows; ++i) {
    const std::string& row = rows[static_cast<size_t>(i)];
    if (row.size() >= kEnd && row[kFrom] == compared[0] &&
        std::memcmp(row.data() + kFrom, compared, sizeof compared) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

void StoreTraffic(Station& st, std::string_view line, int text_pos, std::string_view source_call,
                  std::string_view type_tag) {
  const std::string_view text = MidView(line, text_pos + 10);
  if (IsAck(text)) return;
  if (static_cast<int>(st.table.TrafficLines.size()) <= kTrafficRows) {
    st.table.TrafficLines.resize(kTrafficRows + 1, std::string(80, ' '));
  }
  char compared[68];
  const std::string_view body = text.substr(std::min<size_t>(text.size(), 1), 68);
  FitInto(compared, body, sizeof compared);
  if (Stored(st.table.TrafficLines, compared)) return;
  st.table.TrafficIndex = st.table.TrafficIndex >= kTrafficRows || st.table.TrafficIndex < 1 ? 1 : st.table.TrafficIndex + 1;
  std::string& row = st.table.TrafficLines[static_cast<size_t>(st.table.TrafficIndex)];
  WriteTrafficHeader(row, source_call, type_tag);
  row += text;
  row.resize(80, ' ');
  char code = SeverityCode(line, text_pos);
  if (code != ':') SetChar(row, 12, code);
  st.table.TrafficChanged = -1;
  if ((st.settings.PrintMode & 16) && st.platform.printer) st.platform.printer->PrintLine(RTrim(row));
}

}  // namespace tavro
