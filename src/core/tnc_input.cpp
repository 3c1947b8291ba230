/*
 * Gathers the TNC's bytes in one buffer and tells command replies from heard packets in it.
 * PullTncBytes is the way in from the port; the reply functions then take lines out of the middle
 * and put the rest back with Assign, so packets keep their order for the receive step. The
 * line-ready checks go by the time of the last pull.
 */
#include "core/tnc_input.h"

#include <algorithm>

#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

void PullTncBytes(Station& st) {
  SerialChannel* tnc = PortChannel(st, st.settings.TncPortName);
  int waiting = WaitingBytes(tnc);
  if (waiting <= 0) return;
  TncLineBuffer& buffer = st.core.TncRxBuffer;
  if (tnc->KeepsUnread()) {
    if (buffer.size() >= kTncHeldBytes) return;
    // With 1,048,000 bytes held and 2,000 waiting, 576 are read and the channel keeps the rest.
    waiting = static_cast<int>(std::min(static_cast<size_t>(waiting), kTncHeldBytes - buffer.size()));
  }
  buffer.Append(tnc->Read(waiting), kTncHeldBytes);
  // Stamped only when bytes were read, so the quiet time of a partial line counts from here.
  st.core.TncRxLastByte = st.platform.clock->Monotonic();
}

size_t TncHeldBytes(const Station& st) { return st.core.TncRxBuffer.size(); }

long TncLinesDropped(Station& st) {
  const SerialChannel* tnc = PortChannel(st, st.settings.TncPortName);
  return st.core.TncRxBuffer.dropped_lines() + (tnc ? tnc->LinesDropped() : 0);
}

void ReportDroppedLines(Station& st) {
  const long dropped = TncLinesDropped(st);
  if (dropped == st.core.TncDroppedShown) return;
  st.core.TncDroppedShown = dropped;
  ShowNotice(st, " Comm-buffer-overflow: " + NumText(dropped) + " lines dropped ", 12);
}

namespace {

// "SRC>DEST...:": a call of 1-9 characters before ">" and a ":" after it.
bool LooksLikePacket(std::string_view line) {
  // Columns are 1-based, so leading controls must be gone first or they count as part of the call.
  // "N0CALL>X:" gives 7; "cmd:" gives 0 and is a reply.
  const int gt = Instr(line, ">");
  return gt >= 2 && gt <= 10 && Instr(line, ":", gt + 1) > 0;
}

// The line with its leading line feeds and controls (but code 2) dropped.
std::string WithoutLeadingControls(std::string_view line) {
  const size_t text = line.find_first_not_of("\n\x01\x02\x03\x04\x05\x06\x07\x08\t\x0b\x0c\x11\x13\x17\x18");
  return std::string(line.substr(text == std::string_view::npos ? line.size() : text));
}

}  // namespace

void DropTncReplies(Station& st) {
  PullTncBytes(st);
  KeepPacketLines(st.core.TncRxBuffer);
}

std::string TakeTncReply(Station& st, bool take_partial) {
  TncLineBuffer& buffer = st.core.TncRxBuffer;
  // A view into the buffer: what is kept must be copied out before Assign replaces the bytes.
  const std::string_view held = buffer.Held();
  size_t start = 0;
  for (size_t cr = held.find('\r'); cr != std::string_view::npos; cr = held.find('\r', start)) {
    std::string line = WithoutLeadingControls(held.substr(start, cr - start));
    if (!LooksLikePacket(line)) {
      // From "A>B:x", "cmd:", "C>D:y" this takes "cmd:" and joins the two packets again.
      buffer.Assign(std::string(held.substr(0, start)) + std::string(held.substr(cr + 1)));
      return line;
    }
    start = cr + 1;
  }
  std::string partial = WithoutLeadingControls(held.substr(start));
  if (!take_partial || partial.empty() || LooksLikePacket(partial)) return "";
  buffer.Assign(std::string(held.substr(0, start)));
  return partial;
}

std::string AwaitTncReply(Station& st, double timeout_s) {
  constexpr double kPollSeconds = 0.02;
  Platform& p = st.platform;
  SerialChannel* tnc = PortChannel(st, st.settings.TncPortName);
  const bool at_once = tnc && tnc->TakesCommandsAtOnce();
  const double start = p.clock->Monotonic();
  for (;;) {
    PullTncBytes(st);
    std::string reply = TakeTncReply(st, false);
    if (!reply.empty()) return reply;
    // Only now may a line without its carriage return count; taken earlier, a reply still coming
    // in would be cut in two.
    if (at_once || p.clock->Monotonic() - start >= timeout_s) return TakeTncReply(st, true);
    p.host->Wait(kPollSeconds);
  }
}

void KeepPacketLines(TncLineBuffer& buffer) {
  const std::string_view held = buffer.Held();
  std::string kept;
  size_t start = 0;
  for (size_t cr = held.find('\r'); cr != std::string_view::npos; cr = held.find('\r', start)) {
    const std::string line = WithoutLeadingControls(held.substr(start, cr - start));
    if (LooksLikePacket(line)) kept += line + "\r";
    start = cr + 1;
  }
  std::string_view partial = held.substr(start);
  // Only line feeds go here, since the rest of the line is yet to come. With nothing else in it,
  // min turns npos into the full size.
  partial.remove_prefix(std::min(partial.size(), partial.find_first_not_of('\n')));
  kept += partial;
  buffer.Assign(kept);
}

bool TncLineReady(const Station& st, double timeout_s) {
  const TncLineBuffer& held = st.core.TncRxBuffer;
  // Must come first: for an empty buffer SecondsUntilPartialLine gives -1, which would pass for
  // due.
  if (held.empty()) return false;
  return held.HasLineEnd() || SecondsUntilPartialLine(st, timeout_s) <= 0;
}

double SecondsUntilPartialLine(const Station& st, double timeout_s) {
  if (st.core.TncRxBuffer.empty()) return -1;
  return st.core.TncRxLastByte + timeout_s - st.platform.clock->Monotonic();
}

}  // namespace tavro
