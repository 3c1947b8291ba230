/*
 * Sorts heard message packets into acknowledgements, messages for this station, bulletins, group
 * messages and other stations' traffic. HandleMessagePacket parses the addressing first, and
 * builds the duplicate key only when the packet is for this station. New messages go into the
 * received table; acknowledgements mark lines of the outgoing table and speed up the rest for the
 * same station. Answers are queued in HeldAnswers and leave only when SendHeldAnswers is called.
 * Columns count from 1, and s is the column of the colon before the addressee.
 */
#include "msg/message_rx.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/station_table.h"
#include "core/text.h"
#include "msg/bulletins.h"
#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/messages_window.h"
#include "msg/msg_state.h"
#include "msg/remote_io.h"
#include "rx/payload.h"
#include "rx/rx_state.h"
#include "tx/query_reply.h"
#include "tx/transmit_packet.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

void Cw(Station& st, const std::string& text) {
  SendCw(st, text);
}

void StatusBox(Station& st, const std::string& text, int colour) {
  if (!st.core.Dozing && st.platform.screen) WriteAt(st, 1, 61, Fit(text, 20), colour);
}

// The first column from `from` to `to` (from 1, both included) holding c, else 0.
int FindBetween(std::string_view line, char c, int from, int to) {
  const size_t begin = static_cast<size_t>(std::max(from, 1) - 1);
  const size_t end = std::min(line.size(), static_cast<size_t>(std::max(to, 0)));
  // The spans are a few columns: a plain loop beats a search call.
  for (size_t i = begin; i < end; ++i)
    if (line[i] == c) return static_cast<int>(i) + 1;
  return 0;
}

// Only a blank within the nine addressee columns ends the addressee early.
int AddresseeEnd(std::string_view line, int s) {
  const int blank = FindBetween(line, ' ', s + 3, s + 9);
  // The result is the column just after the addressee: s + 10 when all nine columns are filled.
  return blank > 2 ? blank : s + 10;
}

// The column after the call without its SSID. A dash in the searched span ends it; otherwise six
// characters are assumed. For "ABCD-2" with s = 1 the dash is at 6, so the base length becomes 4.
int BaseEnd(std::string_view line, int s) {
  const int dash = FindBetween(line, '-', s + 3, s + 6);
  return dash > 0 ? dash : s + 7;
}

// Left(Fit(a, 9), n) == Left(Fit(b, 9), n), without the padded copies.
bool SamePaddedStart(std::string_view a, std::string_view b, int n) {
  const auto padded = [](std::string_view t, size_t i) { return i < t.size() ? t[i] : ' '; };
  const size_t count = static_cast<size_t>(std::clamp(n, 0, 9));
  for (size_t i = 0; i < count; ++i)
    if (padded(a, i) != padded(b, i)) return false;
  return true;
}

// The key holds sender, text and message number, so the same words sent under a new number count
// as a new message.
int FindReceived(const MsgState& m, const std::string& key) {
  for (int i = 1; i <= m.ReceivedCount; ++i)
    if (m.ReceivedMessages[At(i)] == key) return i;
  return 0;
}

void CountDuplicate(Station& st, std::string_view line, int entry, std::string_view sender) {
  const int count = ++st.msg.ReceivedDupes[At(entry)];
  st.rx.DecodeMark = "DUPE[" + NumText(count) + "] " + Left(line, 70);
  st.msg.LastAckCounter = 1;
  // The warning starts with the fourth repeat, a sign that the acknowledgements do not get
  // through. Meteor scatter mode keeps it off.
  if (count <= 3 || st.settings.MeteorScatterMode) return;
  ShowNotice(st, " Your ACKS to " + std::string(sender) + " may not be routed correctly.  Check your digipeater path", 12);
  Cw(st, "?");
}

// The caller must have checked that the page is not full, as the count is raised here without a
// test.
void StoreNewMessage(Station& st, const std::string& key, std::string_view sender) {
  MsgState& m = st.msg;
  ++m.ReceivedCount;
  m.ReceivedMessages[At(m.ReceivedCount)] = key;
  m.ReceivedDupes[At(m.ReceivedCount)] = 0;
  ++m.MessagesStored;
  AddMonitorLine(st, CallKey(sender) + " " + st.core.LocalStamp + " " + WithoutMessageNumber(Mid(key, 10)));
  st.msg.NewMessageFlag = -1;
  RefreshMessagesWindow(st);
  Cw(st, "K");
}

// The answers to a message wait for it to be on disk: an ack may go out
// only for a message the station can no longer lose.
void Answer(Station& st, const std::string& packet) { st.msg.HeldAnswers.push_back(packet); }

void AutoAnswer(Station& st, std::string_view sender) {
  const MsgState& m = st.msg;
  if (m.OutgoingCount < 1 || Mid(m.OutgoingLines[1], 4, 5) != "REPLY") return;
  Answer(st, ":" + CallKey(sender) + ":AA:" + Mid(m.OutgoingLines[1], 14) + "}" + m.LastPeerMsgId);
}

// The station the message was heard from: the relay of a "}" packet.
std::string_view HeardStation(const Station& st, std::string_view sender) {
  const std::string& heard = st.rx.HeardCall;
  return RTrimView(heard).empty() ? sender : std::string_view(heard);
}

// Step 6: a message to this station (any SSID).
void MessageForMe(Station& st, std::string_view line, int s, std::string_view sender, const MessageFields& f) {
  MsgState& m = st.msg;
  // With this print mode bit set, the oldest received message gives way before the new one is
  // stored, once both tables together hold more than 20 rows.
  if ((st.settings.PrintMode & 2) && f.exact && m.ReceivedCount + m.OutgoingCount > 20) DropOldestReceived(st);
  std::string ack = StoreReceivedMessage(st, line, f.key, f.number, f.reply_id, sender);
  // ":ack" alone has four characters, so a shorter answer than five means the message had no
  // number and expects no reply. A message to another SSID of this call is stored but left
  // unanswered.
  if (ack.size() < 5 || !f.exact) return;
  // Only a short text, with its brace at most 19 columns after s, is tried as a remote command;
  // the result replaces the acknowledgement.
  if (f.brace > 0 && f.brace - s <= 19) ack = ApplyRemoteIo(st, line, s, sender, HeardStation(st, sender), ack);
  const std::string colon = CharAt(line, s - 1) == ':' ? ":" : "";
  const std::string packet = colon + CallKey(sender) + ack;
  m.LastAckText = packet;
  Answer(st, packet);
  AutoAnswer(st, sender);
}

// The id an acknowledgement matches against the ends of the own lines.
// The reply-ack form ("ack12}") is matched as it came; a plain "ack12",
// from a station that knows no reply-acks, names the whole number, so it
// matches the line ending "{12}" and no other.
std::string AckedId(std::string id) {
  // Anything after the brace is the other station's own reply id and is cut off: "12}34" becomes
  // "12}", which matches a line ending in "{12}".
  if (CharAt(id, 3) == '}') return Left(id, 3);
  if (id.find('}') != std::string::npos) return id;
  id = Trim(id);
  return id.empty() || id.find('{') != std::string::npos ? std::string() : "{" + id + "}";
}

void AcknowledgementOrMessage(Station& st, std::string_view line, int s, std::string_view sender,
                              const MessageFields& f) {
  // The text starts at s + 11, after the colon that closes the addressee field.
  const std::string first = UCase(Mid(line, s + 11, 3));
  if (first == "?AP") {
    // The -1 stays unless the query sets a due time, and then no message is hurried.
    double messages_due = -1;
    AnswerQuery(st, Mid(line, s), std::string(sender), false, &messages_due);
    if (messages_due >= 0) HurryMessages(st, messages_due);
  } else if (first == "ACK") {
    ProcessAck(st, sender, AckedId(Mid(line, s + 14)), "ACK");
  } else if (first == "REJ") {
    Cw(st, "NAK");
  } else {
    MessageForMe(st, line, s, sender, f);
  }
}

// Step 7: a message for a group, a bulletin, a call for help, or traffic.
void NotForMe(Station& st, std::string_view line, int s, std::string_view sender, const MessageFields& f) {
  CoreState& c = st.core;
  const int slot = c.CurrentSlot;
  const bool in_table = slot >= 0 && slot < static_cast<int>(st.table.StationLine.size());
  if (f.addressee == "HELP!") {
    // Remembering the slot here makes the alarm test below true, so the call for help itself is
    // stored as a message. Later group or private packets from that station are kept too, until
    // the alarm slot changes.
    c.AlarmSlot = slot;
    if (in_table) SetChar(st.table.StationLine[At(slot)], 10, 'A');
  }
  const bool from_alarm = c.AlarmSlot >= 0 && slot == c.AlarmSlot;
  if (f.addressee.starts_with("BLN")) {
    StoreBulletin(st, line, s, sender, f.addressee);
  } else if ((!f.addressee.empty() && Instr(st.settings.MsgGroups, f.addressee) > 0) || from_alarm) {
    const std::string key = Left(f.addressee + ":" + CallKey(sender) + Mid(line, s + 10), 80);
    // The returned answer is dropped, so group messages are never acknowledged from here.
    StoreReceivedMessage(st, line, key, "LN", "", sender);
    // A repeat sets this counter to 1 in CountDuplicate; it is cleared because no acknowledgement
    // goes out.
    st.msg.LastAckCounter = 0;
  } else {
    StoreTraffic(st, line, s, sender, MidView(line, s + 1, 9));
  }
}

// Marks the first open line to the sender that ends in the id by writing "*ACK* " over columns 13
// to 18. A repeated acknowledgement finds its line already marked and normally returns false,
// which keeps ProcessAck from sending again.
bool MarkAcknowledged(Station& st, std::string_view sender, const std::string& id, const std::string& kind) {
  MsgState& m = st.msg;
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    std::string& line = m.OutgoingLines[At(i)];
    if (IsAcknowledged(line) || OutgoingAddressee(line) != CallKey(sender) || !line.ends_with(id)) continue;
    SetMid(line, 13, Left("*" + kind + "* " + Space(6), 6));
    return true;
  }
  return false;
}

}  // namespace

namespace {

// Everything but the key: most messages heard are other stations' traffic,
// which never needs it.
MessageFields ParseAddressing(std::string_view line, int s, std::string_view own_call) {
  MessageFields f;
  const int end = AddresseeEnd(line, s);
  f.addressee.assign(MidView(line, s + 1, end - s - 1));
  for (char& c : f.addressee)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  f.base_length = BaseEnd(line, s) - (s + 1);
  const int len = static_cast<int>(line.size());
  // The brace must lie in the last six columns, just enough for "{12}34". There the number becomes
  // "12}34" and the reply id "34".
  f.brace = FindBetween(line, '{', len - 5, len);
  if (f.brace > 0) f.number = MidView(line, f.brace + 1);
  const int close = FindBetween(line, '}', len - 3, len);
  if (close > 0) f.reply_id = Right(line, 2);
  const std::string_view own = RTrimView(own_call.substr(0, std::min<size_t>(own_call.size(), 9)));
  // The exact match includes the SSID, while base compares only the call before the dash. An empty
  // own call matches nothing, as it would otherwise equal an empty addressee.
  f.exact = !own.empty() && f.addressee == own;
  f.base = !own.empty() && SamePaddedStart(f.addressee, own, f.base_length);
  return f;
}

void FillKey(MessageFields& f, std::string_view line, int s, std::string_view sender) {
  const int len = static_cast<int>(line.size());
  const int close = FindBetween(line, '}', len - 3, len);
  // The key ends with the closing brace, so the reply id after it is left out. A message repeated
  // with a newer reply id is still recognised as a duplicate.
  const int text_end = close > 0 ? close : len;
  const std::string_view text = MidView(line, s + 10, text_end - (s + 10) + 1);
  f.key.clear();
  f.key.reserve(9 + text.size());
  WriteCallKey(f.key, sender);
  f.key += text;
}

}  // namespace

MessageFields ParseMessage(std::string_view line, int s, std::string_view sender, std::string_view own_call) {
  MessageFields f = ParseAddressing(line, s, own_call);
  FillKey(f, line, s, sender);
  return f;
}

bool DecodeMessage(Station& st) {
  const RxState& rx = st.rx;
  // The addressee's colon may come one column after the payload start.
  const int s = CharAt(rx.Line, rx.PayloadStart + 1) == ':' ? rx.PayloadStart + 1 : rx.PayloadStart;
  // Nothing below rewrites rx.Line: a view does.
  HandleMessagePacket(st, RTrimView(rx.Line), s, rx.SourceCall);
  return true;
}

void HandleMessagePacket(Station& st, std::string_view line, int s, std::string_view sender) {
  if (line.size() <= 20 || s < 1) return;
  // Row 0 of the station table is the own station, and its first nine columns give the own call.
  MessageFields f = ParseAddressing(line, s, std::as_const(st.table.StationLine)[0]);
  if (f.exact || f.base) {
    FillKey(f, line, s, sender);
    AcknowledgementOrMessage(st, line, s, sender, f);
  } else {
    NotForMe(st, line, s, sender, f);
  }
}

std::string StoreReceivedMessage(Station& st, std::string_view line, const std::string& key,
                                 const std::string& number, const std::string& reply_id,
                                 std::string_view sender) {
  MsgState& m = st.msg;
  const int dupe = FindReceived(m, key);
  m.LastPeerMsgId = Left(number, 2);
  m.LastPeer = CallKey(sender);
  // Handled before the duplicate test, so a repeated message can still acknowledge an own line.
  if (!reply_id.empty()) {
    ProcessAck(st, sender, reply_id + "}", "ACK");
    StatusBox(st, "REPLY ACK" + number, 10);
  }
  // Tested before the full page: a repeat of a stored message gets its acknowledgement even when
  // no new one would fit.
  if (dupe > 0) {
    CountDuplicate(st, line, dupe, sender);
    return ":ack" + number;
  }
  if (MessagePageFull(m)) return ":rej" + number;
  StoreNewMessage(st, key, sender);
  return ":ack" + number;
}

void SendHeldAnswers(Station& st) {
  std::vector<std::string> held;
  // Emptying the queue first keeps the loop's list unchanged if sending adds new answers; those
  // wait for the next call.
  held.swap(st.msg.HeldAnswers);
  for (const std::string& packet : held) TransmitPacket(st, kAutoReply, packet);
}

void ProcessAck(Station& st, std::string_view sender, const std::string& id, const std::string& kind) {
  if (id.empty() || !MarkAcknowledged(st, sender, id, kind)) return;
  RefreshMessagesWindow(st);
  Cw(st, "R");
  MsgState& m = st.msg;
  // The peer is evidently reachable now, so its other open lines are made due at once and repeat
  // from an interval of 8 seconds.
  for (int i = 1; i <= m.OutgoingCount; ++i) {
    if (OutgoingAddressee(m.OutgoingLines[At(i)]) != CallKey(sender) || IsAcknowledged(m.OutgoingLines[At(i)])) continue;
    m.MessageNextTime[At(i)] = st.core.Now - 1;
    m.MessageInterval[At(i)] = 8;
    TransmitMessages(st, "", false);
  }
}

}  // namespace tavro
