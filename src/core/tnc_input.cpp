#include "core/tnc_input.h"

#include "core/ports.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

void DropLeadingLineFeeds(std::string& held) {
  const size_t text = held.find_first_not_of('\n');
  held.erase(0, text == std::string::npos ? held.size() : text);
}

void PullTncBytes(Station& st) {
  SerialChannel* tnc = PortChannel(st, st.settings.TncPortName);
  const int waiting = WaitingBytes(tnc);
  if (waiting <= 0) return;
  st.core.TncRxBuffer += tnc->Read(waiting);
  DropLeadingLineFeeds(st.core.TncRxBuffer);
  st.core.TncRxLastByte = st.platform.clock->Monotonic();
}

namespace {

// "SRC>DEST...:": a call of 1-9 characters before ">" and a ":" after it.
bool LooksLikePacket(const std::string& line) {
  const int gt = Instr(line, ">");
  return gt >= 2 && gt <= 10 && Instr(line, ":", gt + 1) > 0;
}

// The line with its leading line feeds and controls (but code 2) dropped.
std::string WithoutLeadingControls(std::string line) {
  const size_t text = line.find_first_not_of("\n\x01\x02\x03\x04\x05\x06\x07\x08\t\x0b\x0c\x11\x13\x17\x18");
  line.erase(0, text == std::string::npos ? line.size() : text);
  return line;
}

}  // namespace

void DropTncReplies(Station& st) {
  PullTncBytes(st);
  KeepPacketLines(st.core.TncRxBuffer);
}

std::string TakeTncReply(Station& st, bool take_partial) {
  std::string& held = st.core.TncRxBuffer;
  size_t start = 0;
  for (size_t cr = held.find('\r'); cr != std::string::npos; cr = held.find('\r', start)) {
    std::string line = WithoutLeadingControls(held.substr(start, cr - start));
    if (!LooksLikePacket(line)) {
      held.erase(start, cr + 1 - start);
      return line;
    }
    start = cr + 1;
  }
  std::string partial = WithoutLeadingControls(held.substr(start));
  if (!take_partial || partial.empty() || LooksLikePacket(partial)) return "";
  held.erase(start);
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
    if (at_once || p.clock->Monotonic() - start >= timeout_s) return TakeTncReply(st, true);
    p.host->Wait(kPollSeconds);
  }
}

void KeepPacketLines(std::string& held) {
  std::string kept;
  size_t start = 0;
  for (size_t cr = held.find('\r'); cr != std::string::npos; cr = held.find('\r', start)) {
    const std::string line = WithoutLeadingControls(held.substr(start, cr - start));
    if (LooksLikePacket(line)) kept += line + "\r";
    start = cr + 1;
  }
  std::string partial = held.substr(start);
  DropLeadingLineFeeds(partial);
  held = kept + partial;
}

bool TncLineReady(const Station& st, double timeout_s) {
  const std::string& held = st.core.TncRxBuffer;
  if (held.empty()) return false;
  if (held.find('\r') != std::string::npos || held.size() >= kTncLineCap) return true;
  return SecondsUntilPartialLine(st, timeout_s) <= 0;
}

double SecondsUntilPartialLine(const Station& st, double timeout_s) {
  if (st.core.TncRxBuffer.empty()) return -1;
  return st.core.TncRxLastByte + timeout_s - st.platform.clock->Monotonic();
}

}  // namespace tavro
