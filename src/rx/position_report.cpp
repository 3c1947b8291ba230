// Position reports rewritten into the station row's canonical text.
#include <algorithm>
#include <cstring>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map/follow_station.h"
#include "map/overlay_files.h"
#include "map/weather_alarm.h"
#include "rx/compressed_position.h"
#include "rx/path_analysis.h"
#include "rx/payload.h"
#include "rx/rx_state.h"
#include "rx/time_stamp.h"

namespace tavro {

namespace {

char PayloadChar(const RxState& rx, int k) { return CharAt(rx.Line, rx.PayloadStart + k); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A TNC beacon text with a "!" position inside its first 40 characters
// becomes a "!" report: the text before the "!" is dropped.
void TakeLateBeaconPosition(RxState& rx) {
  // Only a "!" before column PayloadStart + 40 counts: the search stops there.
  const std::string_view line = rx.Line;
  const size_t from = static_cast<size_t>(std::max(rx.PayloadStart, 1) - 1);
  const size_t to = static_cast<size_t>(std::max(rx.PayloadStart + 39, 0));
  if (from >= to || from >= line.size()) return;
  const size_t bang = line.substr(from, to - from).find('!');
  if (bang == std::string_view::npos) return;
  const int p = static_cast<int>(from + bang) + 1;
  if (CharAt(rx.Line, p + 5) != '.') return;
  rx.DataType = '!';
  if (p > rx.PayloadStart + 1) rx.Line = Left(rx.Line, rx.PayloadStart) + Mid(rx.Line, p);
}

bool IsPositionType(char t) {
  return t == '@' || t == '=' || t == '*' || t == '-' || t == '/' || t == '!';
}

// Table and coordinate bytes of a compressed position are never blank: a
// blank-padded short payload is not read as one.
bool HasCompressedBytes(const RxState& rx) {
  for (int k = 9; k <= 17; ++k) {
    if (static_cast<unsigned char>(PayloadChar(rx, k)) <= ' ') return false;
  }
  return true;
}

void ExpandIfCompressed(RxState& rx) {
  int payload_length = static_cast<int>(rx.Line.size()) - rx.PayloadStart;
  if (payload_length < 21 || IsDigit(PayloadChar(rx, 9)) || !HasCompressedBytes(rx)) return;
  ExpandCompressed(PayloadChar(rx, 9), rx.Line, rx.PayloadStart + 8);
}

bool IsValidPosition(const RxState& rx) {
  if (!IsTimeKind(PayloadChar(rx, 8))) return false;
  char ns = Upper(PayloadChar(rx, 16));
  char ew = Upper(PayloadChar(rx, 26));
  return (ns == 'N' || ns == 'S') && (ew == 'E' || ew == 'W');
}

// A "/" symbol from a table other than "/" is a waypoint: it gets a row of
// its own named after the sender, linked to the sender's row on the map.
void SplitWaypoint(Station& st) {
  RxState& rx = st.rx;
  char table = PayloadChar(rx, 17);
  if (PayloadChar(rx, 27) != '/' || table == '/') return;
  std::string name = CallKey(rx.SourceCall);
  int dash = Instr(name, "-");
  SetMid(name, dash > 0 ? dash : 7, std::string("-W") + (table == '\\' ? 'P' : table));
  st.core.LinkSlotA = st.core.CurrentSlot;
  FindStation(st, name);
  if (st.core.CurrentSlot < 0) AddStation(st, name);
  rx.SourceCall = name;
  rx.Line = Left(rx.Line, rx.PayloadStart + 27) + Fit("waypoint", 43);
  st.core.LinkSlotB = st.core.CurrentSlot;
}

void SetAlarmStation(Station& st) {
  int slot = st.core.CurrentSlot;
  if (slot < 0 || slot >= static_cast<int>(st.table.StationLine.size())) return;
  SetChar(st.table.StationLine[static_cast<size_t>(slot)], 10, 'A');
  st.core.AlarmSlot = slot;
}

// Weather symbols: weather fields go to the weather decoder; a weather
// symbol without them carries no comment.
void HandleWeatherSymbol(Station& st) {
  std::string& image = st.core.PrevLine;
  char symbol = CharAt(image, 37);
  if (symbol != '_' && symbol != 'W') return;
  char field = CharAt(image, 45);
  if (field == 't' || field == 'g' || field == 'G' || st.core.CurrentSlot <= 0) {
    if (WeatherAlarmCheck(st, st.core.PrevLine) == 12) SetAlarmStation(st);
  } else {
    image = Fit(Left(image, 37), StationTable::kLineWidth);
  }
}

// The position is in; decide whether the commit step stores it.
void RequestCommit(Station& st) {
  SubstitutePoint(st);  // a coded latitude ("4000") takes the POINTS.TBL entry
  const RxState& rx = st.rx;
  if (MidView(st.core.PrevLine, 19, 7) == "0000.00" && VicinityPlace(st, rx.Line, rx.SourceEnd, rx.PayloadStart)) {
    return;
  }
  st.core.CommitRequest = -1;
  st.rx.DecodeMark = "Pos:";
}

void BuildImage(Station& st) {
  RxState& rx = st.rx;
  // Written over the previous image, in its buffer: the call key, a blank,
  // the type and the payload after it, on blanks to the width.
  std::string& image = st.core.PrevLine;
  image.assign(StationTable::kLineWidth, ' ');
  const std::string_view call = std::string_view(rx.SourceCall).substr(0, std::min<size_t>(rx.SourceCall.size(), 9));
  call.copy(image.data(), call.size());
  image[10] = rx.DataType;
  constexpr size_t kRest = StationTable::kLineWidth - 11;
  const std::string_view rest = MidView(rx.Line, rx.PayloadStart + 2, static_cast<int>(kRest));
  // Most reports fill the row: a copy of known size is a few moves.
  if (rest.size() == kRest) {
    std::memcpy(image.data() + 11, rest.data(), kRest);
  } else {
    rest.copy(image.data() + 11, rest.size());
  }
  HandleWeatherSymbol(st);
  RequestCommit(st);
  bool mic_e_status = !rx.MicEVariant.empty() && !rx.MicEStatus.empty();
  if (!mic_e_status) rx.StatusChanged = 0;
}

}  // namespace

void DecodePosition(Station& st) {
  RxState& rx = st.rx;
  if (!rx.MicEVariant.empty() && rx.MicEEmergency) SetAlarmStation(st);
  TakeLateBeaconPosition(rx);
  InsertTimeStamp(st);
  if (!IsPositionType(rx.DataType)) {
    DecodeGridSquare(st);
    return;
  }
  ExpandIfCompressed(rx);
  if (!IsValidPosition(rx)) return;
  SplitWaypoint(st);
  BuildImage(st);
}

}  // namespace tavro
