/*
 * Queues the operator's lines and sends them again at growing intervals until they are
 * acknowledged or removed. AddOutgoing builds a line in the fixed column layout, numbers it and
 * makes it due; a later TransmitMessages pass picks it up, and SendLine transmits it and sets its
 * next time. Text, next time and interval share one index from 1 to OutgoingCount, so a deletion
 * changes the index of the lines after it.
 */
#include "msg/message_tx.h"

#include <algorithm>
#include <vector>

#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "msg/bulletins.h"
#include "msg/message_table.h"
#include "msg/msg_state.h"
#include "rx/payload.h"
#include "tx/tnc_path.h"
#include "tx/transmit_packet.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

double Fraction(Station& st) {
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  return fraction(st.core.Random);
}

bool Served(const std::vector<std::string>& served, const std::string& addressee) {
  return std::find(served.begin(), served.end(), addressee) != served.end();
}

bool NotDueInMode(const std::string& mode, const std::string& line) {
  return (mode == "B" && !IsBulletinLine(line)) || (mode == "M" && IsBulletinLine(line));
}

void SendLine(Station& st, int i, bool transmit_now) {
  MsgState& m = st.msg;
  const std::string& line = m.OutgoingLines[At(i)];
  if (Left(line, 3) == "To ") ChangePath(st);
  // Column 4 starts the addressee, so the three-character prefix never goes on the air.
  std::string packet = ":" + Mid(line, 4);
  if (!m.LastPeer.empty() && OutgoingAddressee(line) == m.LastPeer) packet += m.LastPeerMsgId;
  TransmitPacket(st, kOwnReport, packet);
  // A forced transmission leaves before the schedule is touched, so the normal retries continue as
  // planned.
  if (transmit_now) return;
  m.MessageInterval[At(i)] = NextRetryInterval(m.MessageInterval[At(i)], Fraction(st));
  m.MessageNextTime[At(i)] = st.core.Now + m.MessageInterval[At(i)];
  m.NextMessageTime = m.MessageNextTime[At(i)];
}

// The own bulletins appear on the own bulletins page.
void EnterOwnBulletin(Station& st, const std::string& line) {
  StoreBulletin(st, line, 3, Left(st.table.StationLine[0], 9), RTrim(OutgoingAddressee(line)));
}

void NoteOutgoing(Station& st, const std::string& line) {
  AddMonitorLine(st, ">" + OutgoingAddressee(line) + st.core.LocalStamp + " " + Mid(line, 13));
  // Column 7 is the addressee's fourth character, so a line to "NWS-..." is also stored as
  // traffic.
  if (CharAt(line, 7) == '-') StoreTraffic(st, line, 3, "MY-WX", OutgoingAddressee(line));
}

}  // namespace

double NextRetryInterval(double interval, double fraction) { return 2 + (1.6 - 0.25 + fraction / 2) * interval; }

int AddOutgoing(Station& st, const std::string& prefix, const std::string& addressee, const std::string& text) {
  MsgState& m = st.msg;
  // Refusing here, before TakeMessageNumber runs, means a rejected line uses up no number.
  if (m.OutgoingCount >= kMessageCapacity || text.empty()) return 0;
  const std::string to = Fit(UCase(addressee), 9);
  std::string line = Fit(prefix, 3) + to + ":" + Left(text, 67);
  // The text "OK" makes 15 characters, padded to 19. The number thus starts at column 19 or later,
  // beyond columns 13-18 that IsAcknowledged reads.
  if (line.size() < 20) line += Space(4);
  if (RTrim(to) != "REPLY") line += "{" + NumText(TakeMessageNumber(m)) + "}";
  const int n = ++m.OutgoingCount;
  m.OutgoingLines[At(n)] = line;
  ++m.MessagesStored;
  MakeLineDue(st, n);
  NoteOutgoing(st, line);
  return n;
}

void MakeLineDue(Station& st, int n) {
  if (n < 1 || n > st.msg.OutgoingCount) return;
  // One second in the past satisfies next <= now on the next pass. After that first scheduled send
  // the interval becomes 12.8 to 16.8.
  st.msg.MessageNextTime[At(n)] = st.core.Now - 1;
  st.msg.MessageInterval[At(n)] = 8;
}

bool EraseOutgoingAuto(Station& st) {
  MsgState& m = st.msg;
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    const std::string& line = m.OutgoingLines[At(i)];
    if (IsAcknowledged(line) || Mid(line, 4, 3) == "LOG") {
      DeleteOutgoing(st, i);
      // Returns at once because the deletion has shifted the entries under line and i; each call
      // removes at most one line.
      return true;
    }
  }
  return false;
}

void TransmitMessages(Station& st, const std::string& mode, bool transmit_now) {
  if (!transmit_now && !st.settings.TransmitEnabled) return;
  MsgState& m = st.msg;
  const double now = st.core.Now;
  // This is the upper bound for the status time; a waiting line due sooner lowers it in the loop.
  m.NextMessageTime = now + st.tx.MaxPacketInterval;
  m.MessagesPending = 0;
  std::vector<std::string> served;
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    const std::string line = m.OutgoingLines[At(i)];
    const std::string to = OutgoingAddressee(line);
    if (IsAcknowledged(line) || IsKeptOnly(line) || Served(served, to)) continue;
    m.MessagesPending = -1;
    const double next = m.MessageNextTime[At(i)];
    if (next > now && next < m.NextMessageTime) m.NextMessageTime = next;
    const bool due = (next <= now || transmit_now) && !NotDueInMode(mode, line);
    if (IsBulletinLine(line)) EnterOwnBulletin(st, line);
    if (due) SendLine(st, i, transmit_now);
    // The addressee is recorded even when its line was not due, so a second line to the same
    // station waits until the first is acknowledged or deleted. Addressees starting "NWS-" are
    // exempt, and several lines to one of them can go in one pass.
    if (Left(to, 4) != "NWS-") served.push_back(to);
  }
}

void RebaseMessageTimes(Station& st) {
  MsgState& m = st.msg;
  // Times counted in the old day would otherwise lie far ahead of the restarted clock.
  for (int i = 1; i <= m.OutgoingCount; ++i) m.MessageNextTime[At(i)] = m.MessageInterval[At(i)];
}

void HurryMessages(Station& st, double time) {
  MsgState& m = st.msg;
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    if (IsAcknowledged(m.OutgoingLines[At(i)])) continue;
    if (m.MessageNextTime[At(i)] > time) m.MessageNextTime[At(i)] = i + time;
  }
}

void RepeatLastAck(Station& st) {
  MsgState& m = st.msg;
  if (m.LastAckCounter <= 0) return;
  m.LastAckCounter += 5;
  if (m.LastAckCounter <= 32) return;
  ChangePath(st);
  TransmitPacket(st, kSingleTx, m.LastAckText);
  // From a counter of 1, the seventh tick reaches 36, sends and sets 2; seven more ticks reach 37,
  // send again and set 0, which ends the repeats.
  m.LastAckCounter = m.LastAckCounter == 36 ? 2 : 0;
}

}  // namespace tavro
