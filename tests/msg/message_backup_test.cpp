#include "msg/message_backup.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "msg/msg_state.h"
#include "store/backup_read.h"
#include "store/backup_write.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

struct MessageStation : test::TestStation {
  MessageStation() {
    for (const char* dir : {"BAKS", "HSTS", "LOGS", "SYSTEM"}) fake.files.MakeDir(dir);
    st.table.StationLine[0] = Fit("N0CALL-9  @231200z3859.00N/07629.00W-Home", 80);
    st.table.StatusLines[0] = Fit("N0CALL-9  231200 >On the air", 80);
    st.core.Now = 50000;
  }
};

// The messages go through the real backup file and come back to the same
// station in their order, outgoing lines rescheduled within a minute.
TEST(MessageBackup, OwnAndReceivedMessagesSurviveARestart) {
  MessageStation a;
  MsgState& m = a.st.msg;
  m.OutgoingCount = 2;
  m.OutgoingLines[1] = "To W1XYZ    :hello{10}";
  m.OutgoingLines[2] = "To K2ABC    *ACK* there{11}";
  m.ReceivedCount = 1;
  m.ReceivedMessages[1] = "W1XYZ    :hi there{7";
  const std::string text = BackupText(a.st);

  MessageStation b;
  b.fake.files.Write("BAKS\\BACKUP.BK", text);
  ReadBackup(b.st, "BACKUP.BK");
  ASSERT_EQ(b.st.msg.OutgoingCount, 2);
  ASSERT_EQ(b.st.msg.ReceivedCount, 1);
  EXPECT_EQ(b.st.msg.OutgoingLines[1], m.OutgoingLines[1]);
  EXPECT_EQ(b.st.msg.OutgoingLines[2], m.OutgoingLines[2]);
  EXPECT_EQ(b.st.msg.ReceivedMessages[1], m.ReceivedMessages[1]);
  for (size_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(b.st.msg.MessageInterval[i], 120);
    EXPECT_GE(b.st.msg.MessageNextTime[i], 50000);
    EXPECT_LT(b.st.msg.MessageNextTime[i], 50060);
  }
}

// Outgoing and received rows share the message capacity; a full count
// writes over its last row.
TEST(MessageBackup, RowsReadBackShareTheCapacity) {
  MessageStation t;
  t.st.core.MessageCapacity = 3;
  RestoreMessageRow(t.st, 't', "A        :one{1");
  RestoreMessageRow(t.st, 't', "B        :two{2");
  RestoreMessageRow(t.st, 's', "To C        :first{10}");
  RestoreMessageRow(t.st, 's', "To D        :second{11}");
  EXPECT_EQ(t.st.msg.ReceivedCount, 2);
  EXPECT_EQ(t.st.msg.OutgoingCount, 1);
  EXPECT_EQ(t.st.msg.OutgoingLines[1], "To D        :second{11}");
  RestoreMessageRow(t.st, 't', "E        :three{3");  // no room left: the last row
  EXPECT_EQ(t.st.msg.ReceivedCount, 2);
  EXPECT_EQ(t.st.msg.ReceivedMessages[2], "E        :three{3");
  EXPECT_EQ(BackupMessageRows(t.st, 's'), std::vector<std::string>{"To D        :second{11}"});
  EXPECT_EQ(BackupMessageRows(t.st, 't').size(), 2u);
}

}  // namespace
}  // namespace tavro
