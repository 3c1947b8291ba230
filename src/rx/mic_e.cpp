#include <algorithm>
#include <cstring>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

constexpr std::string_view kMessageTexts =
    "Off duty..Enroute...In ServiceReturning.Committed.Special...Priority..EMERGENCY!";

int Code(char c) { return static_cast<unsigned char>(c); }

// The last n digits of the value's magnitude, zero-padded, written at to
// (as AppendDigits writes them, without growing a text one character at a time).
template <int N>
void PutDigits(char* to, long value) {
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  for (int k = N - 1; k >= 0; --k, magnitude /= 10) to[k] = static_cast<char>('0' + magnitude % 10);
}

// Most fields are one byte read as a number: as the byte's code less 28 in
// two digits, or as a value of 0 to 255 in three. Both are looked up by the
// byte, as PutDigits would write them.
struct ByteDigits {
  char two[256][2];
  char three[256][3];
};

constexpr ByteDigits kByteDigits = [] {
  ByteDigits d{};
  for (int b = 0; b < 256; ++b) {
    const int v = b < 28 ? 28 - b : b - 28;
    d.two[b][0] = static_cast<char>('0' + v / 10 % 10);
    d.two[b][1] = static_cast<char>('0' + v % 10);
    d.three[b][0] = static_cast<char>('0' + b / 100);
    d.three[b][1] = static_cast<char>('0' + b / 10 % 10);
    d.three[b][2] = static_cast<char>('0' + b % 10);
  }
  return d;
}();

// Writes what PutDigits<2>(to, Code(c) - 28) would.
void PutOffsetPair(char* to, char c) { std::memcpy(to, kByteDigits.two[Code(c)], 2); }

// Writes what PutDigits<3>(to, value) would, for a value of 0 to 255.
void PutByteValue(char* to, int value) { std::memcpy(to, kByteDigits.three[value & 255], 3); }

// What the six destination characters say.
struct MicEDestination {
  char digits[6] = {};  // six latitude digits, blanks for ambiguity
  int f[7] = {};       // f[1]..f[6]: inverse of the message bit / flags
  bool custom = false;
};

MicEDestination ReadDestination(std::string_view dest6) {
  MicEDestination d;
  for (int i = 1; i <= 6; ++i) {
    char c = CharAt(dest6, i);
    char digit = c;
    int f = 1;
    if (c >= 'A' && c <= 'J') {
      digit = static_cast<char>(c - 'A' + '0');
      f = 0;
      d.custom = true;
    } else if (c == 'K') {
      digit = ' ';
    } else if (c == 'L') {
      digit = ' ';
      if (i <= 3) d.custom = true;
    } else if (c >= 'P' && c <= 'Y') {
      digit = static_cast<char>(c - 'P' + '0');
      f = 0;
    } else if (c == 'Z') {
      digit = ' ';
      f = 0;
    }
    d.digits[i - 1] = digit;
    d.f[i] = f;
  }
  return d;
}

// The fields below are written into one buffer, each returning the place after it.
char* WriteLatitude(char* lat, const MicEDestination& d) {
  std::copy_n(d.digits, 4, lat);
  lat[4] = '.';
  lat[5] = d.digits[4];
  lat[6] = d.digits[5];
  lat[7] = d.f[4] ? 'S' : 'N';
  return lat + 8;
}

char* WriteLongitude(char* lon, const MicEDestination& d, std::string_view payload) {
  // Offset flag, degrees, minutes, ".", hundredths, hemisphere.
  lon[0] = d.f[5] ? '0' : '1';
  PutOffsetPair(lon + 1, CharAt(payload, 2));
  PutOffsetPair(lon + 3, CharAt(payload, 3));
  lon[5] = '.';
  PutOffsetPair(lon + 6, CharAt(payload, 4));
  lon[8] = d.f[6] ? 'E' : 'W';
  if (lon[0] == '1' && lon[1] == '8') lon[1] = '0';
  if (lon[0] == '1' && lon[1] == '9') lon[0] = lon[1] = '0';
  if (lon[3] == '6') lon[3] = '0';
  return lon + 9;
}

// Course and speed from the SP, DC and SE characters; a speed character
// above 107 is brought down by 80 in the line itself.
char* WriteCourseSpeed(char* cs, RxState& rx) {
  int sp_col = rx.PayloadStart + 5;
  int sp = Code(CharAt(rx.Line, sp_col));
  if (sp > 107) SetChar(rx.Line, sp_col, static_cast<char>(sp - 80));
  // Two digits each of DC, SE and SP: the first digit of DC ends the
  // speed, the second is the course hundreds.
  char digits[6];
  PutOffsetPair(digits, CharAt(rx.Line, rx.PayloadStart + 6));
  PutOffsetPair(digits + 2, CharAt(rx.Line, rx.PayloadStart + 7));
  PutOffsetPair(digits + 4, CharAt(rx.Line, sp_col));
  const char hundreds = digits[1];
  cs[0] = hundreds >= '4' ? static_cast<char>(hundreds - 4) : hundreds;
  cs[1] = digits[2];
  cs[2] = digits[3];
  cs[3] = '/';
  cs[4] = digits[4];
  cs[5] = digits[5];
  cs[6] = digits[0];
  return cs + 7;
}

// "/" + variant + "/M" (or "/C") + code + "/" + the ten-character text.
// The variant is one of the five-character names MicEVariantOf gives.
char* WriteMessageCode(char* code, std::string_view variant, const MicEDestination& d, int m) {
  // m is 0..7: its number text is one digit (with the sign blank in the custom text).
  const char digit = static_cast<char>('0' + m);
  *code++ = '/';
  code = std::copy(variant.begin(), variant.end(), code);
  *code++ = '/';
  *code++ = d.custom ? 'C' : 'M';
  *code++ = digit;
  *code++ = '/';
  if (d.custom) {
    code = std::copy_n("Custom   ", 9, code);
    *code++ = digit;
  } else {
    code += kMessageTexts.copy(code, 10, static_cast<size_t>(m) * 10);
  }
  return code;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Telemetry channels after the symbol table; returns the payload position
// where the status text starts.
int ReadTelemetry(Station& st, std::string_view payload, bool has_table) {
  RxState& rx = st.rx;
  // The channels are written after the tag (25 characters at most); the
  // tag alone means none.
  char text[32] = {'T', '#', 'M', 'I', 'C'};
  size_t size = 5;
  const auto put_field = [&](std::string_view field) {
    field.copy(text + size, field.size());
    size += field.size();
  };
  int status_at = has_table ? 10 : 9;
  if (Code(CharAt(payload, 9)) == 29) {
    for (int k = 10; k <= 14; ++k) {
      text[size] = ',';
      PutByteValue(text + size + 1, Code(CharAt(payload, k)));
      size += 4;
    }
    status_at = 15;
  } else if (CharAt(payload, 10) == '\'' || CharAt(payload, 10) == '`') {
    bool five = CharAt(payload, 10) == '\'';
    int channels = five ? 5 : 2;
    for (int i = 0; i < channels; ++i) {
      int value = HexDigit(CharAt(payload, 11 + 2 * i)) * 16 + HexDigit(CharAt(payload, 12 + 2 * i));
      text[size] = ',';
      PutByteValue(text + size + 1, value);
      size += 4;
      if (!five) put_field(i == 0 ? ",---" : ",---,---");
    }
    status_at = 11 + 2 * channels;
  }
  std::string& values = rx.MicETelemetry;
  if (size == 5) {
    values.clear();
    return status_at;
  }
  values.assign(text, size);
  const auto& rows = st.table.MonitorLines;
  int newest = st.table.MonitorCount;
  std::string_view last;
  if (newest >= 0 && newest < static_cast<int>(rows.size())) last = rows[static_cast<size_t>(newest)];
  // The telemetry text fills the 25 columns exactly.
  if (rx.MicETelemetry != MidView(last, 18, 25)) {
    // Put together in the spare line buffer, which is free until the line is rewritten.
    std::string& text = rx.Rewrite;
    WriteCallKey(text, rx.SourceCall);
    text += ' ';
    text += st.core.LocalStamp;
    text += ' ';
    text += rx.MicETelemetry;
    AddMonitorLine(st, text);
  }
  return status_at;
}

// The status text with its device tag and altitude, into out (left empty
// when there is no text after the tag); sets the report type.
// The altitude text, when there is one, is written into altitude; its
// length is returned (0 without one).
size_t StatusAndAltitude(std::string& out, std::string_view status, char& type, char (&altitude)[9]) {
  std::string_view tag = ">Mic-E: ";
  type = '/';
  if (CharAt(status, 1) == '>') {
    tag = ">TH-D7:";
    type = '@';
  } else if (CharAt(status, 1) == ']') {
    tag = ">D-700:";
    type = '@';
  }
  const bool has_altitude = CharAt(status, 5) == '}';
  if (has_altitude) {
    long alt = (Code(CharAt(status, 2)) - 33) * 8281L + (Code(CharAt(status, 3)) - 33) * 91L +
               (Code(CharAt(status, 4)) - 33) - 10000;
    if (alt > 32700) alt = 32700;
    altitude[0] = '/';
    altitude[1] = 'A';
    altitude[2] = '=';
    PutDigits<6>(altitude + 3, alt);
    if (alt < 0) altitude[3] = '-';
  }
  out.assign(tag);
  if (has_altitude) {
    out += MidView(status, 1, 1);
    out += MidView(status, 6);
  } else {
    out += status;
  }
  if (out.size() == 8) out.clear();
  return has_altitude ? sizeof altitude : 0;
}

}  // namespace

std::string_view MicEVariantOf(std::string_view payload) {
  if (payload.size() < 8) return {};
  std::string_view variant;
  switch (payload[0]) {
    case 29: variant = "Mic-b"; break;
    case '`': variant = "Mic-E"; break;
    case 28: variant = "Old-b"; break;
    case '\'': variant = "Old-E"; break;
    default: return {};
  }
  if (CharAt(payload, 10) == '>') variant = "TH-D7";
  if (CharAt(payload, 10) == ']') variant = "D-700";
  return variant;
}

void DecodeMicE(Station& st, std::string_view dest6) {
  RxState& rx = st.rx;
  // Read in place: the line is only rewritten once the packet is read (the
  // speed fix-up changes a character, never the length).
  const std::string_view payload = MidView(rx.Line, rx.PayloadStart + 1);
  const std::string_view variant = MicEVariantOf(payload);
  rx.MicEVariant.assign(variant);
  if (variant.empty()) return;
  rx.DecodeMark = rx.MicEVariant;
  MicEDestination dest = ReadDestination(dest6);
  int m = dest.f[1] * 4 + dest.f[2] * 2 + dest.f[3];
  bool has_table = variant != "Mic-b" && variant != "Old-b";

  char symbol = CharAt(payload, 8);
  char table = has_table ? CharAt(payload, 9) : '/';
  // The sender's row is found only after this decoder has run: the
  // position decoder flags it.
  rx.MicEEmergency = m == 7 ? -1 : 0;
  int status_at = ReadTelemetry(st, payload, has_table);
  // Everything after the time stamp, written into one buffer: position,
  // symbol, course/speed, message code, altitude and 16 blanks.
  char type = '/';
  char altitude[9];
  const size_t altitude_size = StatusAndAltitude(rx.MicEStatus, MidView(payload, status_at), type, altitude);
  char tail[96];
  char* at = WriteLatitude(tail, dest);
  *at++ = table;
  at = WriteLongitude(at, dest, payload);
  *at++ = symbol;
  at = WriteCourseSpeed(at, rx);
  at = WriteMessageCode(at, variant.substr(0, 5), dest, m);
  at = std::copy_n(altitude, altitude_size, at);
  at = std::fill_n(at, 16, ' ');

  // The header stays where it is; everything read from the payload has been
  // copied out, so the line is cut after the header and the report written on.
  std::string& line = rx.Line;
  line.resize(static_cast<size_t>(std::clamp(rx.PayloadStart, 0, static_cast<int>(line.size()))));
  line += type;
  line += st.core.UtcStamp;
  line.append(tail, static_cast<size_t>(at - tail));
  rx.DataType = type;
}

}  // namespace tavro
