#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/payload.h"

namespace tavro {

namespace {

constexpr std::string_view kMessageTexts =
    "Off duty..Enroute...In ServiceReturning.Committed.Special...Priority..EMERGENCY!";

int Code(char c) { return static_cast<unsigned char>(c); }

// What the six destination characters say.
struct MicEDestination {
  std::string digits;  // six latitude digits, blanks for ambiguity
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
    d.digits += digit;
    d.f[i] = f;
  }
  return d;
}

std::string LatitudeText(const MicEDestination& d) {
  return Left(d.digits, 4) + "." + Mid(d.digits, 5, 2) + (d.f[4] ? "S" : "N");
}

std::string LongitudeText(const MicEDestination& d, std::string_view payload) {
  std::string text = d.f[5] ? "0" : "1";
  for (int k = 2; k <= 4; ++k) {
    if (k == 4) text += '.';
    text += Digits(Code(CharAt(payload, k)) - 28, 2);
  }
  text += d.f[6] ? "E" : "W";
  if (Left(text, 2) == "18") SetMid(text, 1, "10");
  if (Left(text, 2) == "19") SetMid(text, 1, "00");
  if (CharAt(text, 4) == '6') SetChar(text, 4, '0');
  return text;
}

// Course and speed from the SP, DC and SE characters; a speed character
// above 107 is brought down by 80 in the line itself.
std::string CourseSpeedText(RxState& rx) {
  int sp_col = rx.PayloadStart + 5;
  int sp = Code(CharAt(rx.Line, sp_col));
  if (sp > 107) SetChar(rx.Line, sp_col, static_cast<char>(sp - 80));
  std::string a = Digits(Code(CharAt(rx.Line, rx.PayloadStart + 6)) - 28, 2);
  std::string c = Digits(Code(CharAt(rx.Line, rx.PayloadStart + 7)) - 28, 2);
  std::string s = Digits(Code(CharAt(rx.Line, sp_col)) - 28, 2);
  std::string course = Right(a, 1) + c;
  char hundreds = CharAt(course, 1);
  if (hundreds >= '4') SetChar(course, 1, static_cast<char>(hundreds - 4));
  return course + "/" + s + Left(a, 1);
}

// "/" + variant + "/M" (or "/C") + code + "/" + the ten-character text.
void AppendMessageCode(std::string& out, const RxState& rx, const MicEDestination& d, int m) {
  // m is 0..7: its number text is one digit (with the sign blank in the custom text).
  char digit = static_cast<char>('0' + m);
  out += '/';
  out += rx.MicEVariant;
  out += d.custom ? "/C" : "/M";
  out += digit;
  out += '/';
  if (d.custom) {
    out += "Custom   ";
    out += digit;
  } else {
    out += Mid(kMessageTexts, m * 10 + 1, 10);
  }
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
  std::string values;
  int status_at = has_table ? 10 : 9;
  if (Code(CharAt(payload, 9)) == 29) {
    for (int k = 10; k <= 14; ++k) values += "," + Digits(Code(CharAt(payload, k)), 3);
    status_at = 15;
  } else if (CharAt(payload, 10) == '\'' || CharAt(payload, 10) == '`') {
    bool five = CharAt(payload, 10) == '\'';
    int channels = five ? 5 : 2;
    for (int i = 0; i < channels; ++i) {
      int value = HexDigit(CharAt(payload, 11 + 2 * i)) * 16 + HexDigit(CharAt(payload, 12 + 2 * i));
      values += "," + Digits(value, 3);
      if (!five) values += i == 0 ? ",---" : ",---,---";
    }
    status_at = 11 + 2 * channels;
  }
  if (values.empty()) return status_at;
  rx.MicETelemetry = "T#MIC" + values;
  const auto& rows = st.table.MonitorLines;
  int newest = st.table.MonitorCount;
  std::string_view last;
  if (newest >= 0 && newest < static_cast<int>(rows.size())) last = rows[static_cast<size_t>(newest)];
  // The telemetry text fills the 25 columns exactly.
  if (rx.MicETelemetry != MidView(last, 18, 25)) {
    AddMonitorLine(st, CallKey(rx.SourceCall) + " " + st.core.LocalStamp + " " + rx.MicETelemetry);
  }
  return status_at;
}

// The status text with its device tag and altitude; sets the report type.
std::string StatusAndAltitude(std::string status, char& type, std::string& altitude) {
  std::string tag = ">Mic-E: ";
  type = '/';
  if (CharAt(status, 1) == '>') {
    tag = ">TH-D7:";
    type = '@';
  } else if (CharAt(status, 1) == ']') {
    tag = ">D-700:";
    type = '@';
  }
  if (CharAt(status, 5) == '}') {
    long alt = (Code(CharAt(status, 2)) - 33) * 8281L + (Code(CharAt(status, 3)) - 33) * 91L +
               (Code(CharAt(status, 4)) - 33) - 10000;
    if (alt > 32700) alt = 32700;
    altitude = "/A=" + Digits(alt, 6);
    if (alt < 0) SetChar(altitude, 4, '-');
    status = Left(status, 1) + Mid(status, 6);
  }
  status = tag + status;
  return status.size() == 8 ? std::string() : status;
}

}  // namespace

std::string_view MicEVariantOf(std::string_view payload) {
  if (payload.size() < 8) return {};
  std::string_view variant;
  char first = CharAt(payload, 1);
  if (Code(first) == 29) variant = "Mic-b";
  if (first == '`') variant = "Mic-E";
  if (Code(first) == 28) variant = "Old-b";
  if (first == '\'') variant = "Old-E";
  if (variant.empty()) return {};
  if (CharAt(payload, 10) == '>') variant = "TH-D7";
  if (CharAt(payload, 10) == ']') variant = "D-700";
  return variant;
}

void DecodeMicE(Station& st, std::string_view dest6) {
  RxState& rx = st.rx;
  std::string payload = Mid(rx.Line, rx.PayloadStart + 1);
  rx.MicEVariant = std::string(MicEVariantOf(payload));
  if (rx.MicEVariant.empty()) return;
  rx.DecodeMark = rx.MicEVariant;
  MicEDestination dest = ReadDestination(dest6);
  int m = dest.f[1] * 4 + dest.f[2] * 2 + dest.f[3];
  bool has_table = rx.MicEVariant != "Mic-b" && rx.MicEVariant != "Old-b";

  std::string lat = LatitudeText(dest);
  std::string lon = LongitudeText(dest, payload);
  std::string course_speed = CourseSpeedText(rx);
  char symbol = CharAt(payload, 8);
  char table = has_table ? CharAt(payload, 9) : '/';
  // The sender's row is found only after this decoder has run: the
  // position decoder flags it.
  rx.MicEEmergency = m == 7 ? -1 : 0;
  int status_at = ReadTelemetry(st, payload, has_table);
  char type = '/';
  std::string altitude;
  rx.MicEStatus = StatusAndAltitude(Mid(payload, status_at), type, altitude);

  std::string line;
  line.reserve(static_cast<size_t>(rx.PayloadStart) + 100);
  line += MidView(rx.Line, 1, rx.PayloadStart);
  line += type;
  line += st.core.UtcStamp;
  line += lat;
  line += table;
  line += lon;
  line += symbol;
  line += course_speed;
  AppendMessageCode(line, rx, dest, m);
  line += altitude;
  line.append(16, ' ');
  rx.Line = std::move(line);
  rx.DataType = type;
}

}  // namespace tavro
