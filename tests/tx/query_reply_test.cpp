/*
 * Checks how a station answers queries heard on the air and how the operator's own queries are
 * worded. For reports, AnswerQuery works through the schedule: it pulls PositionDueTime,
 * StatusDueTime and the objects' StationTxTime closer, and a later pass sends them; directed
 * message replies are written at once. The tests therefore compare due times with a clock set to
 * 40000, or read the bytes from Written(). The storm test joins both halves, from ReceiveTncLine
 * through HousekeepingTick to the port.
 */
#include "tx/query_reply.h"

#include <gtest/gtest.h>

#include <random>

#include "map/map_state.h"
#include "rx/packet_input.h"
#include "rx/rx_state.h"
#include "station/main_loop.h"
#include "station/receive_line.h"
#include "support/scripted_answers.h"
#include "tx/tx_state.h"
#include "tx_fixture.h"

namespace tavro {
namespace {

using test::Count;
using test::TxStation;

struct QueryStation : TxStation {
  QueryStation() {
    st.map.MapCenterLat = 38.98;
    st.tx.PathSetting = st.tx.TncPathSet = " VIA WIDE,WIDE";
    SetNow(40000);
    // Both reports start 1000 seconds away, beyond the longest query delay, so an earlier due time
    // can only come from an answered query.
    st.tx.StatusDueTime = 41000;
    st.tx.PositionDueTime = 41000;
  }
};

TEST(QueryCircle, InsideOutsideAndNone) {
  struct Case {
    const char* payload;
    bool answered;
  } cases[] = {
      {"?APRS?", true},                          // no circle: centred here
      {"?APRS? 38.90,-076.40,0050", true},       // 50 miles, a few miles off
      {"?APRS? 38.90,-076.40,0001", false},      // too small to reach us
      {"?APRS? 34.02,-117.15,0200", false},      // a thousand miles away
      {"?APRS? 34.02,-117.15,9999", true},       // a huge circle
  };
  for (const Case& c : cases) {
    QueryStation q;
    EXPECT_EQ(AnswerQuery(q.st, c.payload, "W1AW", true), c.answered) << c.payload;
    if (c.answered) {
      // The delay is 5 seconds plus 0 to 59, so the latest position is 40064, and the status
      // follows four seconds behind it.
      EXPECT_LT(q.st.tx.PositionDueTime, 40000 + 65) << c.payload;
      EXPECT_DOUBLE_EQ(q.st.tx.StatusDueTime, q.st.tx.PositionDueTime + 4) << c.payload;
    } else {
      EXPECT_DOUBLE_EQ(q.st.tx.PositionDueTime, 41000) << c.payload;
      EXPECT_DOUBLE_EQ(q.st.tx.StatusDueTime, 41000) << c.payload;
    }
  }
}

TEST(QueryReply, DelaysSpreadOnlyForWideGeneralQueries) {
  // HF doubles the delays, so u is their unit: 5 to 64 seconds without it, 10 to 129 with it.
  for (int hf : {0, -1}) {
    const int u = hf ? 2 : 1;
    double lowest = 1e9, highest = 0;
    for (int i = 0; i < 200; ++i) {
      QueryStation q;
      // 200 seeds give varied draws but the same ones on each run, so the bounds cannot fail by
      // chance.
      q.st.core.Random.seed(static_cast<unsigned>(i));
      q.st.settings.HfBand = hf;
      AnswerQuery(q.st, "?APRS?", "W1AW", true);
      const double d = q.st.tx.PositionDueTime - 40000;
      lowest = std::min(lowest, d);
      highest = std::max(highest, d);
      EXPECT_EQ(d, std::floor(d));
    }
    EXPECT_GE(lowest, 5 * u);
    EXPECT_LE(highest, 5 * u + 60 * u - 1);
    EXPECT_GT(highest - lowest, 20 * u);  // really spread
    // A small circle, or a directed query: no spread.
    QueryStation q;
    q.st.settings.HfBand = hf;
    q.st.tx.PositionDueTime = 41000;
    AnswerQuery(q.st, ":N0CALL-7 :?APRSP", "W1AW", false);
    EXPECT_DOUBLE_EQ(q.st.tx.PositionDueTime, 40000 + 5 * u);
  }
}

TEST(QueryReply, ObjectsAndMessagesComeAfterTheReportsTwoSecondsApart) {
  QueryStation q;
  q.st.table.StationCount = 3;
  q.st.table.StationTxTime[1] = 45000;
  // Object 2 is due before any slot the query could give. It keeps its time and uses up no slot,
  // so objects 1 and 3 get 40009 and 40011.
  q.st.table.StationTxTime[2] = 40001;
  q.st.table.StationTxTime[3] = 45000;
  double messages_at = 0;
  AnswerQuery(q.st, ":N0CALL-7 :?APRSO", "W1AW", false, &messages_at);
  EXPECT_DOUBLE_EQ(q.st.tx.PositionDueTime, 41000);  // only the objects were asked for
  EXPECT_FLOAT_EQ(q.st.table.StationTxTime[1], 40009);
  EXPECT_FLOAT_EQ(q.st.table.StationTxTime[2], 40001);
  EXPECT_FLOAT_EQ(q.st.table.StationTxTime[3], 40011);
  EXPECT_DOUBLE_EQ(messages_at, -1);  // the messages were not asked for
  AnswerQuery(q.st, ":N0CALL-7 :?APRS?", "W1AW", false, &messages_at);
  EXPECT_DOUBLE_EQ(q.st.tx.PositionDueTime, 40005);
  EXPECT_DOUBLE_EQ(q.st.tx.StatusDueTime, 40009);
  EXPECT_GT(messages_at, 40009);
}

TEST(QueryReply, DirectedMessageReplies) {
  QueryStation q;
  q.st.table.StationCount = 2;
  q.st.table.StationLine[1] = Fit("W1AW      @231150z4137.00N/07243.00W-", 80);
  // The leading * marks a station heard direct, which is why the Dir= reply lists W1AW and not
  // K1ABC.
  q.st.table.StationPath[1] = Fit("*W1AW>APRS,WIDE2-1", 50);
  q.st.table.StationLine[2] = Fit("K1ABC     @231150z4137.00N/07243.00W>", 80);
  q.st.table.StationPath[2] = Fit(" K1ABC>APRS,DIGI*", 50);
  // A counter is one character holding 32 plus the count: '#' is 3, a blank is 0, ',' is 12. The
  // reply prints zero as a dot, so the blank padding gives dots too.
  q.st.table.StationCounters[2] = Fit(std::string(1, char(32 + 3)) + " " + char(32 + 12), 23);
  AnswerQuery(q.st, ":N0CALL-7 :?APRSD{12", "W1AW", false);
  // The {12 of the query comes back as }12. Written() returns only what was sent since its last
  // call, so each reply is compared alone.
  EXPECT_EQ(q.Written(), ":W1AW     :Dir= W1AW }12\r");
  AnswerQuery(q.st, ":N0CALL-7 :?APRST", "W1AW", false);
  EXPECT_EQ(q.Written(), ":W1AW     :PATH= *W1AW>APRS,WIDE2-1\r");
  AnswerQuery(q.st, ":N0CALL-7 :?APRSH K1ABC", "W1AW", false);
  EXPECT_EQ(q.Written(), ";K1ABC    *231150z4137.00N/07243.00W>\r:W1AW     :Hrd K1ABC  3  . 12  .  .  .  .  .  .  .  .  .\r");
}

TEST(QueryReply, WxAndCqQueries) {
  QueryStation q;
  SetChar(q.st.table.StationLine[0], 37, '_');
  EXPECT_TRUE(AnswerWxQuery(q.st));
  EXPECT_LT(q.st.tx.PositionDueTime, 40030);
  q.st.settings.BeepsOff = 0;
  EXPECT_TRUE(AnswerCqPing(q.st));
  q.st.core.Now = 40009;
  // A ping 9 seconds after the last is refused and one at 11 is answered; the refused one sends no
  // Morse, so two CQs remain.
  EXPECT_FALSE(AnswerCqPing(q.st));
  q.st.core.Now = 40011;
  EXPECT_TRUE(AnswerCqPing(q.st));
  EXPECT_EQ(q.fake.speaker.MorseSent(), (std::vector<std::string>{"CQ", "CQ"}));
}

// A hundred "?APRS?" in a minute, heard through the receive path while the
// housekeeping ticks run: the schedule sends at most one position and one
// status per tick, and answers within the spread once the storm is over.
TEST(QueryReply, AQueryStormGetsOnlyWhatTheScheduleAllows) {
  QueryStation q;
  q.st.core.NextTickTime = 40000;
  std::string sent;
  int ticks = 0;
  for (int i = 0; i < 100; ++i) {
    const double t = 40000 + i * 0.6;
    q.SetNow(t);
    ReceiveTncLine(q.st, "W" + std::to_string(i % 10) + "XYZ>APRS,WIDE2-1:?APRS?");
    // Ticks fall on every ninth query, since 9 x 0.6 = 5.4 is the first step past 5 seconds: 12
    // ticks in the whole storm.
    if (t >= q.st.core.NextTickTime) {
      HousekeepingTick(q.st);
      q.st.core.NextTickTime = t + 5;
      ++ticks;
    }
    sent += q.Written();
  }
  const int positions = Count(sent, "/07629.00W-PHG5230/home\r");
  const int statuses = Count(sent, "zOn the air\r");
  EXPECT_LE(positions, ticks);
  EXPECT_LE(statuses, ticks);
  EXPECT_LE(positions + statuses, 4);
  // After the storm the reply comes within the spread of the last query.
  for (double t = 40060; t <= 40060 + 70; t += 5) {
    // The last query came at 40059.4. Its longest delay of 64 seconds plus 4 for the status gives
    // 40127.4, so the tick at 40130 is late enough for both.
    q.SetNow(t);
    HousekeepingTick(q.st);
    sent += q.Written();
  }
  EXPECT_GE(Count(sent, "/07629.00W-PHG5230/home\r"), 1);
  EXPECT_GE(Count(sent, "zOn the air\r"), 1);
}

TEST(OperatorQuery, PacketTexts) {
  QueryStation q;
  q.st.map.CursorLat = 38.98;
  q.st.map.CursorLon = 76.48;
  // The cursor longitude counts west as positive, the packet as negative.
  EXPECT_EQ(OperatorQueryText(q.st, 'R', "", 64), "?APRS? 38.98,-76.48 ,64");
  const std::string all = OperatorQueryText(q.st, 'A', "w1aw", 0);
  EXPECT_EQ(Left(all, 19), ":W1AW     :?APRS? }");
  EXPECT_EQ(Left(OperatorQueryText(q.st, 'D', "W1AW", 0), 19), ":W1AW     :?APRSD }");
  EXPECT_EQ(Left(OperatorQueryText(q.st, 'H', "W1AW", 0), 29), ":W1AW     :?APRSH W1AW      }");
  // Read back by a station at the cursor: inside its circle.
  QueryStation there;
  EXPECT_TRUE(AnswerQuery(there.st, OperatorQueryText(q.st, 'R', "", 64), "N0CALL-7", true));
}

TEST(OperatorQuery, QueuedAndSentWithTheStatusDisplay) {
  QueryStation q;
  test::ScriptedAnswers answers;
  answers.Install(q.st);
  answers.answers = {"P", "w1aw"};
  QueryCommand(q.st);
  // The query is only queued here; ShowTransmitStatus sends the pending packet later.
  EXPECT_EQ(q.st.tx.PendingPacketFlag, 1);
  EXPECT_EQ(Left(q.st.tx.PendingPacketText, 18), ":W1AW     :?APRSP ");
}

TEST(ResourceLine, AskedFieldsLandInTheirColumnsAndGoOutAsDxDe) {
  QueryStation q;
  test::ScriptedAnswers answers;
  answers.Install(q.st);
  // These follow the order of the questions, not of the columns: the name asked first lands in
  // column 21, the frequency asked second in column 11.
  answers.answers = {"Club net", "146.52", "Simplex", "Thursday", "2000"};
  SendResourceLine(q.st, true);
  const std::string& line = q.st.rx.OwnResourceLine;
  EXPECT_EQ(line.size(), 71u);
  EXPECT_EQ(Left(line, 10), "N0CALL-7 >");
  EXPECT_EQ(Mid(line, 11, 6), "146.52");
  // Answers are upper-cased, as every line prompt gives them.
  EXPECT_EQ(Mid(line, 21, 8), "CLUB NET");
  EXPECT_EQ(Mid(line, 34, 7), "SIMPLEX");
  EXPECT_EQ(Mid(line, 44, 8), "THURSDAY");
  EXPECT_EQ(Mid(line, 65, 4), "2000");
  const std::string sent = q.Written();
  EXPECT_NE(sent.find("UN RESORC"), std::string::npos);
  EXPECT_NE(sent.find("DX de " + RTrim(line) + "\r"), std::string::npos);
  // The destination must change before the line goes out, or the line would travel under the
  // ordinary one.
  EXPECT_LT(sent.find("UN RESORC"), sent.find("DX de "));
  EXPECT_EQ(q.st.settings.AltNetAddress, "");
  EXPECT_EQ(RTrim(q.st.rx.ResourceLines[0]), RTrim(line));
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(QueryReply, GarbageQueriesChangeNothingBadly) {
  QueryStation q;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 80);
  for (int i = 0; i < 2000; ++i) {
    std::string tail(static_cast<size_t>(length(random)), ' ');
    for (char& c : tail) c = static_cast<char>(byte(random));
    // Reset each round, or one answered query would leave an early due time that hides what later
    // ones do.
    q.st.tx.PositionDueTime = q.st.tx.StatusDueTime = 41000;
    AnswerQuery(q.st, (i % 2 ? "?APRS?" : ":N0CALL-7 :?APRS") + tail, "W1AW", i % 2 == 1);
    // An answer may bring a report forward but not into the past. A NaN from a broken number would
    // fail these comparisons too.
    EXPECT_GE(q.st.tx.PositionDueTime, 40000);
    EXPECT_LE(q.st.tx.PositionDueTime, 41000);
    EXPECT_LE(q.st.tx.StatusDueTime, 41000);
    q.Written();
  }
}

}  // namespace
}  // namespace tavro
