#include "ui/object_entry.h"

#include "core/text.h"
#include "map/map_state.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

class ObjectEntry : public UiTest {
 protected:
  ObjectEntry() {
    st.core.DisplayMode = " MP";
    st.map.SymbolNamesLoaded = true;
    st.map.MapRange = 1;
    st.map.CursorPositionText = "3859.12N/07629.34W";
    st.core.UtcStamp = "241210z";
    st.core.Now = 44000;
  }
  // Answers of the dialog after the symbol: course and speed, comment,
  // time, confirmation.
  void AddTest(const std::string& answers) {
    keys.Type("\r\rTEST\r\r" + answers);
    ASSERT_TRUE(AddObject(st));
  }
  const std::string& Added() const { return st.table.StationLine[static_cast<size_t>(st.table.StationCount)]; }
};

TEST_F(ObjectEntry, AddedObjectIsOwnAndDueAtTheNextTick) {
  AddTest("90\r30\r\r\rY");
  ASSERT_EQ(st.table.StationCount, 1);
  const std::string& row = Added();
  EXPECT_EQ(Left(row, 9), "TEST     ");
  EXPECT_EQ(CharAt(row, 11), '+');
  EXPECT_EQ(Mid(row, 12, 7), "241210z");
  EXPECT_EQ(Mid(row, 19, 18), "3859.12N/07629.34W");
  EXPECT_EQ(Mid(row, 37, 9), "/090/030/");
  EXPECT_EQ(st.table.StationTxDecay[1], 5);
  EXPECT_FLOAT_EQ(st.table.StationTxTime[1], 44000);
  EXPECT_EQ(st.core.HookedSlot, -1);
}

TEST_F(ObjectEntry, CommentAndCourseFieldCases) {
  struct Case {
    const char* answers;
    const char* from38;
  } cases[] = {
      {"0\r0\r\r\rY", "object"},  // no course and speed: the text stays
      {"0\r0\rPHG5130 Lake Club\r\rY", "PHG5130 Lake Club"},  // a data extension replaces them
      {"45\r5\rgone fishing\rS\rY", "045/005/gone fishing"},
  };
  for (const Case& c : cases) {
    st.table.StationCount = 0;
    AddTest(c.answers);
    EXPECT_EQ(RTrim(Mid(Added(), 38)), c.from38) << c.answers;
  }
}

TEST_F(ObjectEntry, AnswerNOrALockLeavesTheStationAsItWas) {
  AddStations(2);
  const std::string before = st.table.StationLine[2];
  st.core.HookedSlot = 2;
  keys.Type("\r10\r10\r\r\rxN");
  EditHooked(st, "E");
  EXPECT_EQ(st.table.StationLine[2], before);
  st.settings.OperatorLock = -1;
  st.core.HookedSlot = 2;
  keys.Type("\r10\r10\r\r\rY");
  EditHooked(st, "E");
  EXPECT_EQ(st.table.StationLine[2], before);
}

TEST_F(ObjectEntry, AreaBoxTakesItsCornerFromTheCursor) {
  AddStations(1);
  std::string& row = st.table.StationLine[1];
  SetChar(row, 27, '\\');
  SetChar(row, 37, 'l');
  st.map.CursorPositionText.clear();
  st.map.MapCenterLat = 38.0, st.map.MapCenterLon = 77.0;
  st.map.CursorLat = 38.1, st.map.CursorLon = 77.1;
  st.core.HookedSlot = 1;
  keys.Type("\rBN12\rstorm\r\rY");
  EditHooked(st, "E");
  EXPECT_EQ(Mid(row, 38, 7), "4121212");
  EXPECT_EQ(RTrim(Mid(row, 46)), "storm");
  EXPECT_EQ(CharAt(row, 11), '+');
  // A line eastward with a band: type 6 and the width before the comment.
  // (the readout after an edit moved the cursor onto the station)
  st.map.CursorLat = 38.1, st.map.CursorLon = 76.9;
  st.core.HookedSlot = 1;
  keys.Type("\rL5\r3\r\r\rY");
  EditHooked(st, "E");
  EXPECT_EQ(Mid(row, 38, 7), "612/312");
  EXPECT_EQ(Mid(row, 46, 5), "{005}");
}

TEST_F(ObjectEntry, MoveTakesTheCursorPositionWithoutADialog) {
  AddStations(1);
  st.core.HookedSlot = 1;
  st.map.CursorPositionText = "3901.00N\\07601.00W";
  EditHooked(st, "M");
  const std::string& row = st.table.StationLine[1];
  EXPECT_EQ(Mid(row, 19, 18), "3901.00N/07601.00W");  // the table character is kept
  EXPECT_EQ(CharAt(row, 11), '+');
  EXPECT_EQ(st.table.StationTxDecay[1], 5);
}

// A DF report's dialog fills the bearing fields; its comment follows them.
TEST_F(ObjectEntry, DfReportObjectGetsItsBearingBeforeTheComment) {
  std::string image = Fit("FOX       *241210z3859.12N\\07629.34W\\", 80);
  keys.Type("\r90\r7\rfox hunt\r\rY");
  EXPECT_EQ(EditReport(st, image), "Y");
  EXPECT_EQ(Mid(image, 37, 1), "\\");
  EXPECT_EQ(Mid(image, 45, 9), "/090/907/") << image;  // bearing, then N=9 (manual), range, quality
  EXPECT_EQ(RTrim(Mid(image, 54)), "fox hunt");
}

}  // namespace
}  // namespace tavro::test
