/*
 * Covers the bulletin board from key to table: BulletinKey packs sender and addressee into a fixed
 * width, BulletinGroupAccepted filters by group, and received packets then build the sorted rows.
 * Rows count from 1, and the key at the start of a row decides both its place and which older row
 * a new text replaces.
 */
#include "msg/bulletins.h"

#include "msg/msg_fixture.h"
#include "msg/msg_state.h"

namespace tavro::test {
namespace {

struct KeyCase {
  const char* sender;
  const char* addressee;
  const char* key;
};

// The key loses detail step by step until it fits: first the blank after ">", then "BLN" becomes
// "B". Group bulletins drop "BLN" altogether and are cut at twelve: "N0CALL-12>3NET" becomes
// "N0CALL-12>3N".
TEST(BulletinKey, AlwaysFitsTwelveCharacters) {
  const KeyCase cases[] = {
      {"W1AW     ", "BLN1", "W1AW> BLN1  "},  {"N0CALL", "BLN1", "N0CALL> BLN1"},
      {"N0CAL-1", "BLNA", "N0CAL-1>BLNA"},    {"N0CALL-12", "BLN1", "N0CALL-12>B1"},
      {"W1AW", "BLN1WX", "W1AW>1WX    "},     {"N0CALL-12", "BLN3NET", "N0CALL-12>3N"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(BulletinKey(c.sender, c.addressee), c.key) << c.sender << c.addressee;
}

struct GroupCase {
  const char* groups;
  const char* addressee;
  bool accepted;
};

// A plain bulletin such as BLN1 passes whatever is selected, and an empty list accepts every
// group. A listed name has to be the beginning of the bulletin's group, so NET accepts NETX but
// WXNET does not accept WX.
TEST(BulletinGroups, SelectedGroupsOnly) {
  const GroupCase cases[] = {
      {"WX", "BLN1WX", true},     {"WX", "BLN1NET", false}, {"WX", "BLN1", true},   {"", "BLN1NET", true},
      {"NET, WX", "BLN2WX", true}, {"NET,WX", "BLN2NETX", true}, {"WXNET", "BLN1WX", false},
  };
  for (const GroupCase& c : cases)
    EXPECT_EQ(BulletinGroupAccepted(c.groups, c.addressee), c.accepted) << c.groups << "/" << c.addressee;
}

using BulletinBoard = MsgTest;

TEST_F(BulletinBoard, SortedOnceAndReplacedWhenChanged) {
  Receive("W1AW>APRS::BLN2     :second bulletin{3");
  Receive("W1AW>APRS::BLN1     :first bulletin");
  Receive("K1ABC>APRS::BLNA     :an announcement");
  // An exact repeat of the second packet, which must not add a row.
  Receive("W1AW>APRS::BLN1     :first bulletin");
  ASSERT_EQ(st.msg.BulletinCount, 3);
  EXPECT_EQ(RTrim(st.msg.BulletinLines[1]), "K1ABC> BLNA :an announcement");
  EXPECT_EQ(RTrim(st.msg.BulletinLines[2]), "W1AW> BLN1  :first bulletin");
  EXPECT_EQ(RTrim(st.msg.BulletinLines[3]), "W1AW> BLN2  :second bulletin");
  const std::vector<std::string> cw = Cw();
  EXPECT_EQ(std::count(cw.begin(), cw.end(), "QST"), 1);  // alerts at most every 10 s
  // Cleared by hand, so that the check below proves that a changed text raises it again.
  st.msg.NewBulletinFlag = 0;
  Receive("W1AW>APRS::BLN1     :first bulletin, changed");
  EXPECT_EQ(st.msg.BulletinCount, 3);
  EXPECT_EQ(RTrim(st.msg.BulletinLines[2]), "W1AW> BLN1  :first bulletin, changed");
  EXPECT_TRUE(st.msg.NewBulletinFlag);
}

TEST_F(BulletinBoard, GroupsFilterGroupBulletins) {
  st.settings.BulletinGroups = "WX";
  Receive("W1AW>APRS::BLN1WX   :storm tonight");
  Receive("W1AW>APRS::BLN1NET  :net tonight");
  Receive("W1AW>APRS::BLN1     :plain bulletin");
  EXPECT_EQ(st.msg.BulletinCount, 2);
}

TEST_F(BulletinBoard, FullBoardDropsTheLastRow) {
  // Two-digit numbers from 10 to 49 keep text order and numeric order the same, so K49AB is in the
  // last row.
  for (int i = 0; i < 40; ++i) Receive("K" + NumText(10 + i) + "AB>APRS::BLN1     :bulletin");
  ASSERT_EQ(st.msg.BulletinCount, 40);
  Receive("Z9ZZ>APRS::BLN1     :sorts after all");
  EXPECT_EQ(st.msg.BulletinCount, 40);
  EXPECT_EQ(Left(st.msg.BulletinLines[40], 6), "K49AB>");
  Receive("A1AA>APRS::BLN1     :sorts first");
  EXPECT_EQ(Left(st.msg.BulletinLines[1], 5), "A1AA>");
  // The insertion at the top moves the other rows down by one and pushes K49AB off the end.
  EXPECT_EQ(Left(st.msg.BulletinLines[40], 6), "K48AB>");
}

TEST_F(BulletinBoard, EraseEmptiesTheBoard) {
  Receive("W1AW>APRS::BLN1     :first bulletin");
  EraseBulletins(st);
  EXPECT_EQ(st.msg.BulletinCount, 0);
}

}  // namespace
}  // namespace tavro::test
