/*
 * Builds one CSV row for a decoded packet and appends it to the file of the current UTC date, with
 * the header row first when that file is new. LogDecodedPacket takes the source and position from
 * the decoder's state and works out the heard-via call from the raw line. Each field passes
 * through CsvField, so a comma or line break inside a packet cannot split a row. The decoder's
 * state is shared, so the row must be written before another packet changes it.
 */
#include "store/csv_log.h"

#include <cmath>
#include <cstdio>

#include "core/error_trap.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "export/track_point.h"
#include "rx/rx_state.h"

namespace tavro {

const char kCsvLogHeader[] =
    "time,source,heard_via,latitude,longitude,speed_knots,course,altitude_ft,symbol,comment,raw\r\n";

namespace {

bool NeedsQuotes(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte would be negative and pass the test below 0x20; the cast
    // keeps such text unquoted.
    const auto u = static_cast<unsigned char>(c);
    if (c == ',' || c == '"' || u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

// The data types whose packets carry a position (Mic-E among them).
bool PositionType(char type) {
  static constexpr std::string_view kTypes = "!=/@`'\x1c\x1d;)$[";
  return type != '\0' && kTypes.find(type) != std::string_view::npos;
}

std::string Number(double value, int decimals) {
  // An unknown value leaves its column empty instead of writing "nan".
  if (std::isnan(value)) return {};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// "mm-dd-yyyy" and "hh:mm:ss" as "yyyy-mm-ddThh:mm:ssZ".
std::string UtcIso(const Clock& clock) {
  const std::string date = clock.UtcDate();
  // Mid counts from 1: "03-09-2024" gives year "2024" at 7, month "03" at 1 and day "09" at 4.
  return Mid(date, 7, 4) + "-" + Mid(date, 1, 2) + "-" + Mid(date, 4, 2) + "T" + clock.UtcTime() + "Z";
}

void AddField(std::string& row, std::string_view field) {
  // The comma depends on the row already holding text, so an empty first field would lose its
  // column. Rows start with the time, whose dashes are there in any case.
  if (!row.empty()) row += ',';
  row += CsvField(field);
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += "\"\"";
    else if (c == '\0') out += "\xE2\x90\x80";
    else out += c;
  }
  out += '"';
  return out;
}

std::string HeardVia(std::string_view raw) {
  if (raw.size() > 3 && raw[0] == 'p' && raw[2] == ' ') raw.remove_prefix(3);  // dual-port tag
  const size_t end = raw.find(':');
  // Only the part before the first colon is searched, since the payload may hold ">" and commas of
  // its own.
  const std::string_view header = raw.substr(0, end);
  const size_t gt = header.find('>');
  if (gt == std::string_view::npos) return {};
  const std::string_view source = header.substr(0, gt);
  std::string_view path = header.substr(gt + 1);
  std::string used;
  bool first = true, after_q = false;
  while (!path.empty()) {
    const size_t comma = path.find(',');
    const std::string_view item = path.substr(0, comma);
    path = comma == std::string_view::npos ? std::string_view() : path.substr(comma + 1);
    if (first) {  // the destination
      first = false;
      continue;
    }
    if (after_q) return std::string(item);
    if (item.size() == 3 && item[0] == 'q' && item[1] == 'A') {
      // A used digipeater before the q item wins over the IGate after it:
      // "SRC>DST,DIGI*,qAR,GATE:" gives "DIGI", while without "DIGI*" the next item, "GATE", is
      // returned.
      if (!used.empty()) return used;
      after_q = true;
    } else if (!item.empty() && item.back() == '*') {
      // Each marked item replaces the one before, so "A*,B*,C" ends with "B", its star dropped.
      used = std::string(item.substr(0, item.size() - 1));
    }
  }
  return used.empty() ? std::string(source) : used;
}

void LogDecodedPacket(Station& st, std::string_view raw, bool committed) {
  const int slot = st.core.CurrentSlot;
  if (slot < 1 || slot >= st.table.StationCapacity) return;
  // Searching back from position 0 makes this a plain test for the prefix.
  if (st.rx.DecodeMark.rfind("DUP", 0) == 0) return;
  TrackPoint point;
  // PointFromRow runs only after both other tests pass. When position is false the columns below
  // stay empty but are still added, which keeps every row at eleven fields.
  const bool position = committed && PositionType(st.rx.DataType) &&
                        PointFromRow(st.core.PrevLine, 0, point);
  std::string row = CsvField(UtcIso(*st.platform.clock));
  AddField(row, RTrimView(st.rx.SourceCall));
  AddField(row, HeardVia(raw));
  AddField(row, position ? Number(point.lat, 6) : "");
  AddField(row, position ? Number(point.lon, 6) : "");
  AddField(row, position ? Number(point.speed_knots, 0) : "");
  AddField(row, position ? Number(point.course, 0) : "");
  AddField(row, position ? Number(point.altitude_ft, 0) : "");
  AddField(row, position ? point.symbol : "");
  AddField(row, position ? point.comment : "");
  AddField(row, raw);
  row += "\r\n";
  const std::string date = st.platform.clock->UtcDate();
  const std::string name = "LOGS\\" + Mid(date, 7, 4) + "-" + Mid(date, 1, 2) + "-" + Mid(date, 4, 2) + ".csv";
  Files& files = *st.platform.files;
  RunTrapped(st, [&] {
    // The test is made for each packet, so the first row of a new UTC date brings the header with
    // it.
    if (!files.Exists(name)) files.Write(name, kCsvLogHeader);
    files.Append(name, row);
  });
}

}  // namespace tavro
