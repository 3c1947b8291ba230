#include "rx/header_split.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/station.h"
#include "core/text.h"
#include "rx/decode_packet.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

// Characters a call may begin with; anything else before it is junk.
bool StartsCall(char c) {
  return c == ' ' || c == '$' || c == '%' || c == '*' || (c >= '@' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A header ending in n-N with n different from N: a WIDEn-N already
// decremented by a digipeater that did not mark itself.
bool EndsInUsedHopCount(std::string_view line, int payload_start) {
  return CharAt(line, payload_start - 2) == '-' &&
         CharAt(line, payload_start - 3) != CharAt(line, payload_start - 1);
}

// "}" + inner header + ":" + inner payload: the inner header, the outer
// destination and path after a comma, then the inner payload. Kept out of
// line: relayed packets are few, and the test for one stays a leaf.
[[gnu::noinline]] bool UnwrapRelayed(RxState& rx) {
  const std::string& line = rx.Line;
  const int ps = rx.PayloadStart;
  const int t = Instr(line, ":", ps + 9);
  if (t == 0) return false;
  std::string inner = Mid(line, ps + 2, t - ps - 2);
  inner += ',';
  inner += Mid(line, rx.SourceEnd + 1, ps - rx.SourceEnd);
  inner += Mid(line, t + 1);
  rx.Line = std::move(inner);
  return true;
}

bool UnwrapRelay(RxState& rx) {
  const int ps = rx.PayloadStart;
  if (ps == 0 || CharAt(rx.Line, ps + 1) != '}') return false;
  return UnwrapRelayed(rx);
}

}  // namespace

void CleanLine(Station& st, std::string& line) {
  RxState& rx = st.rx;
  rx.HeardMark = ' ';
  const std::string_view tag = MidView(line, 1, 3);
  if (tag == "p1 " || tag == "p2 ") {
    rx.HeardMark = tag[1];
    line.erase(0, 3);
  }
  const size_t limit = line.empty() ? 0 : line.size() - 1;
  size_t cut = 0;
  while (cut < limit && !StartsCall(line[cut])) ++cut;
  line.erase(0, cut);
}

namespace {

// The 1-based column of the first c at or after column from, 0 when none.
int ColumnOf(std::string_view line, char c, int from) {
  const size_t at = line.find(c, static_cast<size_t>(from - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

[[gnu::noinline]] void FitColumnsSlow(std::string& field, std::string_view line, size_t from, size_t n) {
  if (field.size() != 9) field.assign(9, ' ');
  FitInto(field.data(), line.substr(std::min(from, line.size()), n), 9);
}

// Fit(MidView(line, start, len), 9), written in the buffer the field
// keeps. Where the line holds 9 characters from start they are read as
// one word and the ones past len blanked, without a copy loop or a call.
inline void FitColumns(std::string& field, std::string_view line, int start, int len) {
  if (start < 1) start = 1;
  const size_t from = static_cast<size_t>(start - 1);
  size_t n = 0;
  if (len > 0 && from < line.size()) n = std::min({static_cast<size_t>(len), line.size() - from, size_t{9}});
  if constexpr (std::endian::native == std::endian::little) {
    if (field.size() == 9 && from + 9 <= line.size()) {
      char* out = field.data();
      uint64_t head;
      std::memcpy(&head, line.data() + from, sizeof head);
      const uint64_t keep = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
      head = (head & keep) | (0x2020202020202020ull & ~keep);
      std::memcpy(out, &head, sizeof head);
      out[8] = n == 9 ? line[from + 8] : ' ';
      return;
    }
  }
  FitColumnsSlow(field, line, from, n);
}

// Where the call ends and where its first "*" is, both as 0-based
// indexes, -1 when there is none.
struct CallMarks {
  int end = -1;   // the ">" within columns 4 to 11
  int star = -1;  // the first "*" before it
};

CallMarks CallMarksPlain(std::string_view line) {
  CallMarks m;
  const size_t last = std::min<size_t>(line.size(), 11);
  for (size_t i = 3; i < last && m.end < 0; ++i)
    if (line[i] == '>') m.end = static_cast<int>(i);
  for (int i = 0; i < m.end && m.star < 0; ++i)
    if (line[static_cast<size_t>(i)] == '*') m.star = i;
  return m;
}

CallMarks CallMarksOf(std::string_view line) {
#if defined(__SSE2__)
  // The call lies in the first 16 characters: one compare for each mark.
  if (line.size() >= 16) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data()));
    const unsigned gt = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_set1_epi8('>')))) & 0x7f8u;
    CallMarks m;
    if (gt == 0) return m;
    m.end = std::countr_zero(gt);
    const unsigned star =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_set1_epi8('*')))) & ((1u << m.end) - 1);
    if (star) m.star = std::countr_zero(star);
    return m;
  }
#endif
  return CallMarksPlain(line);
}

// One split of rx.Line; false when it has no plausible source call.
bool SplitOnce(RxState& rx) {
  const std::string_view line = rx.Line;
  const CallMarks call = CallMarksOf(line);
  const int s = call.end;
  if (s < 0) {
    rx.DecodeMark = "No>:";
    return false;
  }
  rx.SourceEnd = s;
  rx.PayloadStart = line.size() < 7 ? 0 : ColumnOf(line, ':', 7);
  // A "*" ending the call shortens it. The line's first "*" in the call,
  // or none in the whole line, marks a packet heard direct: the search
  // past the call is made only where that mark depends on it.
  const bool star_in_call = call.star >= 0;
  const int call_length = call.star == s - 1 ? s - 1 : s;
  // A port tag of a dual-port TNC stays the mark of a direct packet.
  const bool port_tagged = rx.HeardMark == '1' || rx.HeardMark == '2';
  if (!port_tagged && !EndsInUsedHopCount(line, rx.PayloadStart) &&
      (star_in_call || line.find('*', static_cast<size_t>(s)) == std::string_view::npos))
    rx.HeardMark = '*';
  FitColumns(rx.SourceCall, line, 1, call_length);
  return true;
}

}  // namespace

bool SplitHeader(Station& st) {
  RxState& rx = st.rx;
  if (!SplitOnce(rx)) return false;
  SetField(rx.HeardCall, rx.SourceCall);
  while (UnwrapRelay(rx))
    if (!SplitOnce(rx)) return false;
  return true;
}

namespace {

// The destination's length: from column start up to the first character
// below "0" after its first two, at most 6.
int DestinationLength(std::string_view line, int start) {
  const size_t from = static_cast<size_t>(start - 1);
#if defined(__SSE2__)
  if (start >= 1 && from + 16 <= line.size()) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + from));
    const __m128i zero = _mm_set1_epi8('0');
    // Below "0" as unsigned characters: the larger of the two is "0".
    const unsigned low = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(c, zero), c)));
    const unsigned cut = low & 0x7cu;  // the third to seventh characters
    return cut ? std::countr_zero(cut) : 6;
  }
#endif
  int end = start + 2;
  const int size = static_cast<int>(line.size());
  // Past 6 characters the length is cut to 6 anyway.
  const int stop = std::min(size, start + 6);
  while (end <= stop && static_cast<unsigned char>(line[static_cast<size_t>(end - 1)]) >= '0') ++end;
  return std::min(end - start, 6);
}

}  // namespace

void DestinationInto(std::string& dest, const std::string& line, int source_end, int payload_start) {
  const int start = source_end + 2;
  int length = DestinationLength(line, start);
  if (payload_start > 0 && start + length > payload_start) length = payload_start - start;
  FitColumns(dest, line, start, length);
}

std::string DestinationOf(const std::string& line, int source_end, int payload_start) {
  std::string dest;
  DestinationInto(dest, line, source_end, payload_start);
  return dest;
}

int AeaSourceEnd(const std::string& line, int source_end, int payload_start) {
  int last = source_end + 1;
  for (int k = Instr(line, ">", last + 1); k > 0 && k < payload_start; k = Instr(line, ">", k + 1)) last = k;
  return last - 1;
}

}  // namespace tavro
