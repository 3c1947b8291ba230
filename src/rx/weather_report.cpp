/*
 * Brings weather reports into the station table. Raw records are recognised by prefix and length,
 * turned into weather text and placed from column 37 of a row, behind its position. For a heard
 * station the new row is handed over through PrevLine and CommitRequest; the own station's row 0
 * is written directly. A positionless report is instead rewritten in RxState as a position report,
 * for the position decoder to go on with.
 */
#include "rx/weather_report.h"

#include "core/station.h"
#include "core/text.h"
#include "rx/rx_state.h"
#include "rx/weather_record.h"

namespace tavro {

namespace {

constexpr int kRowWidth = StationTable::kLineWidth;



// The weather text of a raw record, without wind smoothing or rain history.
std::string RawWeatherText(const std::string& record, int kind) {
  // Elevation 0 leaves the Davis barometer uncorrected.
  const auto reading = ReadWeatherRecord(record, kind, 0);
  if (!reading) return {};
  return WeatherText(*reading, "", reading->rain_counter ? "#" + Digits(reading->rain_counter, 4) : "", "");
}

void StoreRawWeather(Station& st, int slot, const std::string& text) {
  // The copy is taken before the table row changes. The row itself gets only the "_" symbol here;
  // stamp and weather wait in PrevLine for the commit.
  std::string image = st.table.StationLine[static_cast<size_t>(slot)];
  SetChar(st.table.StationLine[static_cast<size_t>(slot)], 37, '_');
  SetMid(image, 10, "%@" + st.core.UtcStamp, 9);
  image = Fit(Left(image, 36) + text, kRowWidth);
  st.core.CurrentSlot = slot;
  st.core.PrevLine = image;
  st.core.CommitRequest = -1;
}

// Payload lengths are given without the one character that precedes the data in a record: 42 here
// becomes a record of 43.
int RawKind(const std::string& payload) {
  const size_t n = payload.size();
  if (payload.starts_with("!!") && (n == 42 || n == 46 || n == 50)) return 42;
  if (payload.starts_with("$ULT") && (n == 49 || n == 53 || n == 57)) return 49;
  if (n == 14 && (payload.starts_with("#") || payload.starts_with("*"))) return 14;
  return 0;
}

}  // namespace


bool PositionlessWeather(Station& st) {
  RxState& rx = st.rx;
  const int slot = st.core.CurrentSlot;
  // Slot 0 is the own station, so a heard report must not rewrite it.
  if (slot <= 0 || slot >= static_cast<int>(st.table.StationLine.size())) return false;
  std::string& row = st.table.StationLine[static_cast<size_t>(slot)];
  const std::string payload = Mid(rx.Line, rx.PayloadStart + 1);
  // Columns 4 to 9 of the payload are day, hour and minute; the month before them is dropped.
  SetMid(row, 12, Mid(payload, 4, 6), 6);
  std::string position = Mid(row, 11, 26);
  SetChar(position, 1, '@');
  // "_05141230c180s007g012t068" puts 141230 into the stamp and ends the new line with
  // "_180/007g012t068". The header and its colon stay in front.
  rx.Line = Left(rx.Line, rx.PayloadStart) + position + "_" + Mid(payload, 11, 3) + "/" + Mid(payload, 15);
  rx.DecodeMark = "WX:";
  rx.DataType = '@';
  return false;
}

bool RawWeatherPacket(Station& st) {
  RxState& rx = st.rx;
  const std::string payload = Mid(rx.Line, rx.PayloadStart + 1);
  const int kind = RawKind(payload);
  if (kind == 0) return false;
  // Starting three characters later leaves "T" at position 2 and the data from position 4 on, as
  // in a "!!" record. A payload of 49 thus gives a record of 47, one of the lengths the reader
  // accepts.
  const int start = kind == 49 ? rx.PayloadStart + 3 : rx.PayloadStart;
  rx.DecodeMark = "WX:";
  const std::string text = RawWeatherText(Mid(rx.Line, start), kind);
  // The packet is used up here and must not be decoded as APRS as well.
  rx.AprsAccept = 0;
  if (text.empty()) return true;
  FindStation(st, CallKey(rx.SourceCall));
  if (st.core.CurrentSlot < 0) AddStation(st, CallKey(rx.SourceCall));
  StoreRawWeather(st, st.core.CurrentSlot, text);
  return true;
}

bool RawWeatherOnTncPort(Station& st, const std::string& line) {
  st.rx.DecodeMark = "WX:";
  // The line reader took the line feed before "!!": the record keeps its place.
  const std::string text = RawWeatherText(" " + line, 42);
  if (text.empty()) return true;
  std::string& own = st.table.StationLine[0];
  SetMid(own, 10, "%@" + st.core.UtcStamp, 9);
  own = Fit(Left(own, 36) + text, kRowWidth);
  st.core.CurrentSlot = 0;
  return true;
}

}  // namespace tavro
