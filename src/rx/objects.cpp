// Objects and items: reports about something other than the sender, decoded
// as positions of their own rows.
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "rx/payload.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

char PayloadChar(const RxState& rx, int k) { return CharAt(rx.Line, rx.PayloadStart + k); }

// ")NAME!position" becomes ";NAME     *" + UtcStamp + "position": a live
// object with the current time. A name longer than 9 characters is cut.
void ItemToObject(Station& st) {
  RxState& rx = st.rx;
  if (PayloadChar(rx, 1) != ')') return;
  int p = Instr(rx.Line, "!", rx.PayloadStart + 2);
  if (p == 0) return;
  std::string line = Left(rx.Line, rx.PayloadStart) + ";";
  line += Fit(Mid(rx.Line, rx.PayloadStart + 2, p - rx.PayloadStart - 2), 9);
  line += '*';
  line += st.core.UtcStamp;
  line += Mid(rx.Line, p + 1);
  rx.Line = std::move(line);
  rx.DataType = ';';
}

// The ";" of a new-form object goes; a blank at the end keeps the length.
void DropTypeCharacter(RxState& rx) {
  const size_t type_at = static_cast<size_t>(rx.PayloadStart);
  if (rx.PayloadStart >= 0 && type_at < rx.Line.size()) rx.Line.erase(type_at, 1);
  rx.Line += ' ';
}

// "<" + the last four characters of the sender's call + ">", written into
// tag; its length.
size_t WriteOwnerTag(char (&tag)[6], std::string_view source_call) {
  std::string_view call = RTrimView(source_call);
  if (call.size() > 4) call.remove_prefix(call.size() - 4);
  tag[0] = '<';
  call.copy(tag + 1, call.size());
  tag[call.size() + 1] = '>';
  return call.size() + 2;
}

}  // namespace

void ObjectToStation(Station& st, bool new_format) {
  RxState& rx = st.rx;
  char hemisphere = PayloadChar(rx, 25);
  if (!new_format && hemisphere != 'N' && hemisphere != 'S') return;
  std::string name = CallKey(MidView(rx.Line, rx.PayloadStart + 1, 9));
  // A blank name would make a row that looks like an empty one.
  if (RTrimView(name).empty()) return;
  rx.ObjectFlag = -1;
  char marker = PayloadChar(rx, 10);
  int gt = Instr(rx.Line, ">");
  if (gt == 0 || gt > rx.PayloadStart) gt = rx.PayloadStart;

  // Built in the spare buffer, which then changes places with the line.
  std::string& line = rx.Rewrite;
  line.clear();
  line += name;
  line += ' ';
  line += MidView(rx.Line, gt, rx.PayloadStart - gt + 1);
  int payload_start = static_cast<int>(line.size());
  line += MidView(rx.Line, rx.PayloadStart + 10);
  line.append(80, ' ');
  char tag[6];
  SetMid(line, payload_start + 65, std::string_view(tag, WriteOwnerTag(tag, rx.SourceCall)));
  rx.Line.swap(line);
  rx.PayloadStart = payload_start;
  rx.SourceEnd = 10;
  rx.SourceCall = name;
  rx.DataType = PayloadChar(rx, 1);

  FindStation(st, name);
  if (st.core.CurrentSlot >= 0) return;
  if (marker == '-' || marker == '_') {
    rx.DecodeMark = "Kld:";
    return;
  }
  AddStation(st, name);
}

namespace {

// Whether the payload can be an item or object at all: asked of every
// packet, so only three characters are read before the decoding proper.
bool MayBeObject(const RxState& rx) {
  const char type = PayloadChar(rx, 1);
  const char c10 = PayloadChar(rx, 10);
  const char c11 = PayloadChar(rx, 11);
  return type == ')' || c10 == '*' || c10 == '_' || (type == ';' && (c11 == '*' || c11 == '_'));
}

[[gnu::noinline]] bool DecodeCandidate(Station& st) {
  RxState& rx = st.rx;
  ItemToObject(st);
  char c10 = PayloadChar(rx, 10);
  char c11 = PayloadChar(rx, 11);
  bool new_form = PayloadChar(rx, 1) == ';' && (c11 == '*' || c11 == '_');
  bool old_form = !new_form && (c10 == '*' || c10 == '_');
  if (!new_form && !old_form) return false;
  if (c10 == '_') SetChar(rx.Line, rx.PayloadStart + 10, '-');
  if (c11 == '_') SetChar(rx.Line, rx.PayloadStart + 11, '-');
  bool killed = (new_form ? c11 : c10) == '_';
  if (new_form) DropTypeCharacter(rx);
  ObjectToStation(st, new_form);
  if (!rx.ObjectFlag) {
    // Not an object after all: a compressed latitude after a time stamp
    // starts at payload position 10 and may be "_"; it is put back.
    if (!new_form) SetMid(rx.Line, rx.PayloadStart + 10, std::string{c10, c11});
    return false;
  }
  rx.ObjectKilled = killed ? -1 : 0;
  if (st.core.CurrentSlot < 0) return true;
  std::string tag = Mid(rx.Line, rx.PayloadStart + 65, 6);
  DecodePosition(st);
  // A compressed position grows when expanded and would push the tag out.
  if (st.core.CommitRequest) SetMid(st.core.PrevLine, 75, tag);
  return true;
}

}  // namespace

bool DecodeObject(Station& st) { return MayBeObject(st.rx) && DecodeCandidate(st); }

}  // namespace tavro
