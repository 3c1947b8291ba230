/*
 * Exercises message reception from parsing to every visible effect: stored rows, acks on the radio
 * port, Morse cues, the monitor and traffic pages, the backup file and the parallel port.
 * ParseMessage is tested alone first; after that, Receive feeds whole packets to a station whose
 * own call is OWN-1. Sent returns what went out since it was last called, while Cw keeps
 * collecting. Message rows count from 1, and the received and outgoing tables share one capacity.
 */
#include "msg/message_rx.h"

#include <random>

#include "msg/message_table.h"
#include "msg/message_tx.h"
#include "msg/msg_fixture.h"
#include "msg/msg_state.h"
#include "msg/remote_io.h"
#include "rx/rx_state.h"

namespace tavro::test {
namespace {

// The two flags decide what happens to a message: an exact match is stored and acknowledged, a
// match of the base call alone is stored without an ack.
struct AddresseeCase {
  const char* payload;  // from the leading ":"
  const char* addressee;
  bool exact;
  bool base;
};

// The addressee is a fixed field of nine characters, compared in upper case. When the closing ":"
// comes early, the field runs on into the text, as in "OWN-1:HEL". The bare call OWN does not
// count as a form of OWN-1.
TEST(ParseMessage, AddresseeTests) {
  const AddresseeCase cases[] = {
      {":OWN-1    :hello there{12", "OWN-1", true, true},
      {":own-1    :hello there{12", "OWN-1", true, true},
      {":OWN-2    :hello there{12", "OWN-2", false, true},
      {":OWN-12   :hello there{12", "OWN-12", false, true},
      {":OWN      :hello there{12", "OWN", false, false},
      {":OWNER    :hello there{12", "OWNER", false, false},
      {":QST      :hello there", "QST", false, false},
      {":BLN1WX   :storm warning", "BLN1WX", false, false},
      {":OWN-1:hello there again", "OWN-1:HEL", false, true},
  };
  for (const AddresseeCase& c : cases) {
    const std::string line = std::string("W1AW>APRS:") + c.payload;
    // 11 is the 1-based column of the payload's leading ":", right after the ten characters of
    // "W1AW>APRS:".
    const MessageFields f = ParseMessage(line, 11, "W1AW     ", "OWN-1    ");
    EXPECT_EQ(f.addressee, c.addressee) << c.payload;
    EXPECT_EQ(f.exact, c.exact) << c.payload;
    EXPECT_EQ(f.base, c.base) << c.payload;
  }
}

TEST(ParseMessage, NumbersAndReplyAcks) {
  const std::string head = "W1AW>APRS::OWN-1    :";
  // "{12}34" carries two numbers: 12 is this message's own, and 34 is one of our messages that the
  // sender acknowledges with it. It is also exactly six characters long, the longest form the
  // search for "{" has to reach.
  MessageFields f = ParseMessage(head + "hello{12}34", 11, "W1AW", "OWN-1");
  EXPECT_EQ(f.number, "12}34");
  EXPECT_EQ(f.reply_id, "34");
  // The key pads the sender to nine characters and leaves off the reply number, so it holds only
  // the message's own identity.
  EXPECT_EQ(f.key, "W1AW     :hello{12}");
  f = ParseMessage(head + "hello{7", 11, "W1AW", "OWN-1");
  EXPECT_EQ(f.number, "7");
  EXPECT_EQ(f.reply_id, "");
  EXPECT_EQ(f.key, "W1AW     :hello{7");
  // A "{" before the last six characters is text, not a number.
  f = ParseMessage(head + "a{brace in the text", 11, "W1AW", "OWN-1");
  EXPECT_EQ(f.number, "");
  // Positions are 1-based, so 0 stands for no brace found.
  EXPECT_EQ(f.brace, 0);
}

using MessageReception = MsgTest;

TEST_F(MessageReception, StoresAndAcknowledgesAMessageToTheOwnCall) {
  Receive("W1AW>APRS,WIDE2-1::OWN-1    :hello there{12");
  ASSERT_EQ(st.msg.ReceivedCount, 1);
  EXPECT_EQ(st.msg.ReceivedMessages[1], "W1AW     :hello there{12");
  // The ack is addressed to the sender, padded to nine characters, and repeats the message number.
  EXPECT_EQ(Sent(), std::vector<std::string>{":W1AW     :ack12"});
  EXPECT_EQ(st.msg.LastAckText, ":W1AW     :ack12");
  EXPECT_EQ(st.msg.LastPeer, "W1AW     ");
  EXPECT_EQ(st.msg.LastPeerMsgId, "12");
  EXPECT_EQ(Cw(), std::vector<std::string>{"K"});
  const int row = st.table.MonitorCount;
  // The monitor line leaves off the message number that the stored row keeps.
  EXPECT_EQ(RTrim(st.table.MonitorLines[static_cast<size_t>(row)]), "W1AW      211016 :hello there");
}

// Files that note what the TNC had been sent when the backup was written.
class BackupWatch : public MemoryFiles {
 public:
  // Keeps a reference to the port's output, not a copy, so that each backup write sees what has
  // been sent by that moment.
  explicit BackupWatch(const std::string& sent) : sent_(sent) { MakeDir("BAKS"); }
  void Write(std::string_view path, std::string_view data) override {
    // Copies the output as it stands before the file is written; writes to other files pass
    // through unnoted.
    if (Key(path) == Key("BAKS\\BACKUP.BK")) sent_at_write.push_back(sent_);
    MemoryFiles::Write(path, data);
  }
  std::vector<std::string> sent_at_write;

 private:
  const std::string& sent_;
};

TEST_F(MessageReception, AMessageIsOnDiskBeforeItsAckGoesOut) {
  BackupWatch files(ts.fake.com[1].written);
  ts.fake.platform.files = &files;
  Receive("W1AW>APRS,WIDE2-1::OWN-1    :hello there{12");
  ASSERT_EQ(files.sent_at_write.size(), 1u);
  // The ack is missing from the snapshot but present in Sent below, which proves that the write
  // came first. In the other order, a crash in between could lose a message its sender believes
  // delivered.
  EXPECT_EQ(files.sent_at_write[0].find(":ack12"), std::string::npos);
  EXPECT_NE(files.Read("BAKS\\BACKUP.BK").find("\nt,W1AW     :hello there{12\n"), std::string::npos);
  EXPECT_EQ(Sent(), std::vector<std::string>{":W1AW     :ack12"});
  // A repeat is already on disk: acknowledged again, nothing written.
  Receive("W1AW>APRS,WIDE2-1::OWN-1    :hello there{12");
  EXPECT_EQ(files.sent_at_write.size(), 1u);
  EXPECT_EQ(Sent(), std::vector<std::string>{":W1AW     :ack12"});
  EXPECT_TRUE(st.msg.HeldAnswers.empty());
}

// A group's message is not acked, so it waits for the next write rather
// than writing the whole backup for each one a busy feed brings.
TEST_F(MessageReception, AGroupMessageWaitsForTheNextBackupWrite) {
  BackupWatch files(ts.fake.com[1].written);
  ts.fake.platform.files = &files;
  st.settings.MsgGroups = "CQ";
  Receive("W1AW>APRS::CQ       :anyone on{3");
  ASSERT_EQ(st.msg.ReceivedCount, 1);
  EXPECT_TRUE(files.sent_at_write.empty());
  // A numbered message to the own call forces the write, and the waiting group message goes to
  // disk with it.
  Receive("W2AW>APRS::OWN-1    :hello there{12");
  ASSERT_EQ(files.sent_at_write.size(), 1u);
  const std::string backup = files.Read("BAKS\\BACKUP.BK");
  EXPECT_NE(backup.find("CQ:W1AW     :anyone on{3"), std::string::npos);
  EXPECT_NE(backup.find("W2AW     :hello there{12"), std::string::npos);
}

TEST_F(MessageReception, OtherSsidOfTheOwnCallIsStoredButNotAcknowledged) {
  Receive("W1AW>APRS::OWN-2    :hello there{12");
  // OWN-2 matches the base call but not exactly.
  EXPECT_EQ(st.msg.ReceivedCount, 1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MessageReception, MessagesWithoutNumberAreNeverAcknowledged) {
  Receive("W1AW>APRS::OWN-1    :no number here at all");
  EXPECT_EQ(st.msg.ReceivedCount, 1);
  EXPECT_TRUE(Sent().empty());
  // The log keeps the whole text: only a number is left off.
  const int row = st.table.MonitorCount;
  EXPECT_EQ(RTrim(st.table.MonitorLines[static_cast<size_t>(row)]), "W1AW      211016 :no number here at all");
}

TEST_F(MessageReception, ShortLinesAreIgnored) {
  // Addressee, text and number are all in place, so it is the length that keeps the line out.
  Receive("W>AP::OWN-1    :x{1");  // 20 characters
  EXPECT_EQ(st.msg.ReceivedCount, 0);
  EXPECT_TRUE(Sent().empty());
}

// A repeat usually means that the sender did not hear the ack, so it is acknowledged again
// although the row is already there. ReceivedDupes counts the repeats for that row.
TEST_F(MessageReception, DuplicateIsStoredOnceAndAcknowledgedAgain) {
  const std::string line = "W1AW>APRS::OWN-1    :hello there{12";
  Receive(line);
  Receive(line);
  EXPECT_EQ(st.msg.ReceivedCount, 1);
  EXPECT_EQ(st.msg.ReceivedDupes[1], 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{":W1AW     :ack12", ":W1AW     :ack12"}));
  EXPECT_EQ(st.rx.DecodeMark, "DUPE[1] " + line);
  EXPECT_EQ(st.msg.LastAckCounter, 1);
}

TEST_F(MessageReception, RepeatedDuplicatesWarnAboutTheRoute) {
  const std::string line = "W1AW>APRS::OWN-1    :hello there{12";
  for (int i = 0; i < 5; ++i) Receive(line);
  // The first of the five receptions is the original, so four count as repeats.
  EXPECT_EQ(st.msg.ReceivedDupes[1], 4);
  EXPECT_EQ(Cw().back(), "?");
}

struct CapacityCase {
  int outgoing;
  int received;
  bool stored;
};

// A message is stored while outgoing and received rows together are below 39: 10 + 28 = 38 still
// has room, 10 + 29 = 39 has not. Without room the sender gets a rejection with the message number
// instead of an ack, so it learns that the message was not kept.
TEST_F(MessageReception, CapacityRule) {
  const CapacityCase cases[] = {{10, 29, false}, {10, 28, true}, {0, 38, true}, {0, 39, false}, {21, 17, true}, {21, 18, false}};
  for (const CapacityCase& c : cases) {
    // Both counts restart for each case, since the rows of the case before would use up capacity.
    st.msg.OutgoingCount = 0;
    st.msg.ReceivedCount = 0;
    for (int i = 0; i < c.outgoing; ++i) Outgoing("To K1ABC    :line" + NumText(i) + "{" + NumText(20 + i) + "}");
    Received(c.received);
    // Discards what preparing the tables sent, so that the check below sees the answer alone.
    Sent();
    Receive("W1AW>APRS::OWN-1    :a new message{42");
    EXPECT_EQ(st.msg.ReceivedCount, c.received + (c.stored ? 1 : 0)) << c.outgoing << "+" << c.received;
    EXPECT_EQ(Sent(), std::vector<std::string>{c.stored ? ":W1AW     :ack42" : ":W1AW     :rej42"}) << c.received;
  }
}

TEST_F(MessageReception, ReplyAckAcknowledgesTheOwnLine) {
  Outgoing("To W1AW     :how are you{34}");
  Receive("W1AW>APRS::OWN-1    :fine thanks{12}34");
  // The mark overwrites the six characters from the ":" on, here ":how a", so the line keeps its
  // length and its number stays at the end.
  EXPECT_EQ(st.msg.OutgoingLines[1], "To W1AW     *ACK* re you{34}");
  EXPECT_EQ(st.msg.LastPeerMsgId, "12");
  // The ack returns the number field whole, with the reply number, while the stored row below
  // keeps just the message's own number.
  EXPECT_EQ(Sent(), std::vector<std::string>{":W1AW     :ack12}34"});
  EXPECT_EQ(st.msg.ReceivedMessages[1], "W1AW     :fine thanks{12}");
}

TEST_F(MessageReception, PlainAndReplyAcksMarkTheLineOfTheirNumber) {
  struct Case {
    std::string line, ack;
    bool marked;
  };
  const Case cases[] = {
      {"To W1AW     :how are you{12}", "ack12}", true},  // reply-ack form
      {"To W1AW     :how are you{12}", "ack12", true},   // plain form, from a station without reply-acks
      {"To W1AW     :how are you{12}", "ack12 ", true},
      {"To W1AW     :how are you{12}", "ack2", false},
      {"To W1AW     :how are you{12}", "ack1", false},
      {"To W1AW     :how are you{112}", "ack12", false},
      {"To W1AW     :how are you{12}", "ack13", false},
  };
  for (const Case& c : cases) {
    st.msg.OutgoingCount = 0;
    Outgoing(c.line);
    // Cues pile up over the cases, so a new one shows as growth of the list.
    const size_t cues = Cw().size();
    Receive("W1AW>APRS::OWN-1    :" + c.ack);
    EXPECT_EQ(IsAcknowledged(st.msg.OutgoingLines[1]), c.marked) << c.line << " " << c.ack;
    EXPECT_EQ(Cw().size() > cues, c.marked) << c.ack;  // "R" for the acknowledgement
  }
}

TEST_F(MessageReception, PlainAckSendsTheNextLineToThatStationAtOnce) {
  Outgoing("To W1AW     :first line{12}");
  Outgoing("To W1AW     :second line{13}");
  Receive("W1AW>APRS::OWN-1    :ack12");
  EXPECT_TRUE(IsAcknowledged(st.msg.OutgoingLines[1]));
  EXPECT_FALSE(IsAcknowledged(st.msg.OutgoingLines[2]));
  // The second line goes out in answer to the ack, without waiting for its own scheduled time.
  EXPECT_EQ(Sent(), std::vector<std::string>{":W1AW     :second line{13}"});
}

// The sender of an ack has to be the station the line is addressed to, since another station may
// use the same number.
TEST_F(MessageReception, AckFromAnotherStationDoesNotMarkTheLine) {
  Outgoing("To W1AW     :how are you{12}");
  Receive("K1ABC>APRS::OWN-1    :ack12}");
  EXPECT_FALSE(IsAcknowledged(st.msg.OutgoingLines[1]));
}

// A rejection gives its own cue and leaves the line unmarked.
TEST_F(MessageReception, RejectionSoundsNakAndKeepsTheLine) {
  Outgoing("To W1AW     :how are you{12}");
  Receive("W1AW>APRS::OWN-1    :rej12}");
  EXPECT_FALSE(IsAcknowledged(st.msg.OutgoingLines[1]));
  EXPECT_EQ(Cw(), std::vector<std::string>{"NAK"});
}

TEST_F(MessageReception, AckSendsTheNextLineToThatStationAtOnce) {
  Outgoing("To W1AW     :first line{12}");
  Outgoing("To W1AW     :second line{13}");
  Receive("W1AW>APRS::OWN-1    :ack12}");
  EXPECT_EQ(Sent(), std::vector<std::string>{":W1AW     :second line{13}"});
}

TEST_F(MessageReception, GroupMessageIsStoredWithoutAcknowledgement) {
  Receive("W1AW>APRS::QST      :net tonight at 8{5");
  ASSERT_EQ(st.msg.ReceivedCount, 1);
  // The group's name is put in front of the sender, so the row shows to whom the message was
  // addressed.
  EXPECT_EQ(st.msg.ReceivedMessages[1], "QST:W1AW     :net tonight at 8{5");
  EXPECT_EQ(st.msg.LastPeerMsgId, "LN");
  EXPECT_TRUE(Sent().empty());
  // No ack went out, so there is none to repeat either.
  EXPECT_EQ(st.msg.LastAckCounter, 0);
}

TEST_F(MessageReception, HelpRaisesTheAlarmAndShowsTheSender) {
  Receive("W1AW>APRS::HELP!    :need assistance");
  ASSERT_GT(st.core.AlarmSlot, 0);
  // Column 10 of the station's line carries the alarm mark.
  EXPECT_EQ(CharAt(st.table.StationLine[static_cast<size_t>(st.core.AlarmSlot)], 10), 'A');
  EXPECT_EQ(st.msg.ReceivedMessages[1], "HELP!:W1AW     :need assistance");
  // Traffic to K1ABC would normally go to the traffic page. Because its sender is the station in
  // alarm, it is kept as a message here.
  Receive("W1AW>APRS::K1ABC    :still here, broken leg");
  EXPECT_EQ(st.msg.ReceivedCount, 2);
  EXPECT_EQ(st.msg.ReceivedMessages[2], "K1ABC:W1AW     :still here, broken leg");
}

TEST_F(MessageReception, OtherStationsTrafficGoesToTheTrafficPage) {
  Receive("W1AW>APRS::K1ABC    :see you on 20m{3");
  EXPECT_EQ(st.msg.ReceivedCount, 0);
  EXPECT_EQ(RTrim(st.table.TrafficLines[1]), "W1AW>K1ABC :see you on 20m{3");
}

// An outgoing line addressed to REPLY serves as the text of the automatic answer. The ack goes out
// first; the answer then carries "AA:" and ends with the number of the message it answers.
TEST_F(MessageReception, AutoAnswerRepliesWithTheReplyLine) {
  Outgoing("To REPLY    :away from the radio");
  Receive("W1AW>APRS::OWN-1    :are you there{12");
  EXPECT_EQ(Sent(), (std::vector<std::string>{":W1AW     :ack12", ":W1AW     :AA:away from the radio}12"}));
}

struct RemoteIoCase {
  const char* text;
  int before;
  int after;
  const char* ack;
};

// SET switches bits on and OFF switches them off, leaving the others alone: 5 with SET 2 gives 7,
// and 7 with OFF 4 gives 3. READ changes nothing and answers with the value in place of an ack.
// The list is matched without regard to case and is saved as it was typed.
TEST_F(MessageReception, RemoteIoFromAListedCall) {
  SetRemoteIoCalls(st, "K1ABC, w1aw");
  const RemoteIoCase cases[] = {
      {"SET 5{12", 0, 5, ":W1AW     :ack12"},
      {"SET 2{13", 5, 7, ":W1AW     :ack13"},
      {"OFF 4{14", 7, 3, ":W1AW     :ack14"},
      {"READ{15", 3, 3, ":W1AW     :I/O = 3"},
  };
  for (const RemoteIoCase& c : cases) {
    ts.fake.parallel.value = static_cast<uint8_t>(c.before);
    Receive(std::string("W1AW>APRS::OWN-1    :") + c.text);
    EXPECT_EQ(ts.fake.parallel.value, c.after) << c.text;
    EXPECT_EQ(Sent(), std::vector<std::string>{c.ack}) << c.text;
  }
  EXPECT_EQ(ts.fake.files.Read("IOCALLS.TXT"), "K1ABC, w1aw\n");
}

TEST_F(MessageReception, RemoteIoFromAnUnlistedCallIsOnlyStored) {
  ts.fake.parallel.value = 1;
  Receive("W1AW>APRS::OWN-1    :SET 6{12");
  Receive("W1AW>APRS::OWN-1    :READ{13");
  EXPECT_EQ(ts.fake.parallel.value, 1);
  EXPECT_EQ(st.msg.ReceivedCount, 2);
  // READ from an unlisted call gets an ordinary ack, so the port's value is not revealed.
  EXPECT_EQ(Sent(), (std::vector<std::string>{":W1AW     :ack12", ":W1AW     :ack13"}));
  EXPECT_NE(Instr(st.msg.RemoteIoNotice, "NOT applied"), 0);
}

// A "}" packet names its own sender: only the relay was heard, so both
// must be listed. The message is stored and acknowledged either way.
TEST_F(MessageReception, RemoteIoThroughARelayNeedsTheRelayListedToo) {
  // The first case has a listed sender behind an unlisted relay, the second has both listed, and
  // in the third the unlisted station names itself as sender, which is reported as the caller's
  // fault rather than the relay's.
  SetRemoteIoCalls(st, "W1AW, K1ABC");
  const struct {
    const char* line;
    int after;
    const char* notice;
  } cases[] = {
      {"K9BAD>APRS:}W1AW>APRS,TCPIP,K9BAD*::OWN-1    :SET 128{03", 0, " Remote I/O SET from W1AW NOT applied: relayed by K9BAD "},
      {"K1ABC>APRS:}W1AW>APRS,TCPIP,K1ABC*::OWN-1    :SET 128{04", 128, ""},
      {"K9BAD>APRS:}K9BAD>APRS,TCPIP,K9BAD*::OWN-1    :SET 64{05", 0, " Remote I/O SET from K9BAD NOT applied: caller not listed in IOCALLS.TXT "},
  };
  for (const auto& c : cases) {
    // Starting from 0 makes the bit seen afterwards the work of this packet alone.
    ts.fake.parallel.value = 0;
    Receive(c.line);
    EXPECT_EQ(ts.fake.parallel.value, c.after) << c.line;
    EXPECT_EQ(st.msg.RemoteIoNotice, c.notice) << c.line;
  }
  EXPECT_EQ(st.msg.ReceivedCount, 3);
  EXPECT_EQ(Sent(), (std::vector<std::string>{":W1AW     :ack03", ":W1AW     :ack04", ":K9BAD    :ack05"}));
}

// Starting from a counter of 31, ten ticks repeat the ack on the first and the eighth. Sent
// empties itself with each call, so a tick is noted only if that tick sent something.
TEST_F(MessageReception, AcknowledgementRepeatSchedule) {
  st.msg.LastAckText = ":W1AW     :ack12";
  st.msg.LastAckCounter = 31;
  std::vector<int> sent_on;
  for (int tick = 1; tick <= 10; ++tick) {
    RepeatLastAck(st);
    if (!Sent().empty()) sent_on.push_back(tick);
  }
  EXPECT_EQ(sent_on, (std::vector<int>{1, 8}));
}

// Truncated fields, runs of braces, an empty addressee and commands without a number: the parser
// has to get through them without reading past the end of a line.
TEST_F(MessageReception, MalformedMessagesAreHarmless) {
  const char* lines[] = {
      "W1AW>APRS::", "W1AW>APRS::OWN-1", "W1AW>APRS::OWN-1    :", "W1AW>APRS::OWN-1    :ack",
      "W1AW>APRS::OWN-1    :{{{{{{{{{{", "W1AW>APRS::OWN-1    :}}}}}}}}}", "W1AW>APRS::BLN        :",
      "W1AW>APRS:BLN1     :x{", "W1AW>APRS::OWN-1    :READ{", "W1AW>APRS::         :           {1",
  };
  for (const char* l : lines) Receive(l);
  // Ten lines can leave at most one row each.
  EXPECT_LE(st.msg.ReceivedCount, 10);
}

// Random message-like lines: the tables stay within their sizes and every
// entry keeps its layout.
TEST_F(MessageReception, RandomMessageLinesKeepTheTablesSound) {
  // The fixed seed makes the same lines on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const std::string pieces[] = {"::OWN-1    :", "::OWN-2    :", "::QST      :", "::BLN1     :", "::BLN2WX   :",
                                "::HELP!    :", "::K1ABC    :", "{", "}", "ack", "rej", "READ", "SET ", "OFF ",
                                "12", "7", " ", ":", "?APRS", "x", std::string(30, 'y')};
  for (int i = 0; i < 3000; ++i) {
    // Two thirds of the lines come from W1AW, which makes repeats likely; the others vary the
    // sender.
    std::string line = (i % 3 ? "W1AW" : "K" + NumText(i % 50) + "AB") + std::string(">APRS");
    const int n = static_cast<int>(random() % 8);
    for (int k = 0; k < n; ++k) line += pieces[random() % std::size(pieces)];
    // Time moves on with each line, so that behaviour depending on intervals gets its turn as
    // well.
    st.core.Now += 9;
    Receive(line);
    // Changes the count directly now and then, so that reception meets different amounts of free
    // room.
    if (i % 200 == 0) st.msg.OutgoingCount = static_cast<int>(random() % 5);
  }
  const MsgState& m = st.msg;
  // Reception stops at 39 rows in all, but the count set above can add up to 4 outgoing rows after
  // that.
  EXPECT_LE(m.ReceivedCount + m.OutgoingCount, 39 + 4);
  EXPECT_LE(m.BulletinCount, 40);
  for (int i = 1; i <= m.ReceivedCount; ++i) EXPECT_NE(Instr(m.ReceivedMessages[static_cast<size_t>(i)], ":"), 0);
  // Bulletin rows have a fixed width; a shorter or longer one would mean that a text was stored
  // without being fitted.
  for (int i = 1; i <= m.BulletinCount; ++i) EXPECT_EQ(m.BulletinLines[static_cast<size_t>(i)].size(), 86u);
}

}  // namespace
}  // namespace tavro::test
