/*
 * Checks how RunTrapped turns exceptions from an operation into a retry, a mark on the screen, or
 * an error box that leaves by another exception. A device I/O error repeats the operation up to a
 * limit, handled codes make it return false, and the others show the box and throw
 * RestartMainLoop, or QuitProgram on a Q. The fixture's fake screen, speaker, keyboard and clock
 * record what the trap did, so no test really waits. The last test runs MainLoop itself to show
 * that it catches the restart and goes on.
 */
#include "core/error_trap.h"

#include <gtest/gtest.h>

#include <new>

#include "core/text.h"
#include "platform/error.h"
#include "station/main_loop.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

class ErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ts.fake.screen.SetMode(9);
    ts.fake.screen.SetTextRows(43);
  }
  std::string Text(int row, int col, int len) { return ts.fake.screen.TextAt(row, col, len); }
  // Runs an operation that fails with code; true when it ran to its end.
  bool Fail(int code) {
    return RunTrapped(ts.st, [code] { throw PlatformError(code, "test"); });
  }
  // Morse text sent to the fake speaker; the trap sends "EH" with some of the marks.
  std::vector<std::string> Cw() const { return ts.fake.speaker.MorseSent(); }
  test::TestStation ts;
};

TEST_F(ErrorTrapTest, DeviceErrorIsRetriedUntilTheOperationSucceeds) {
  int attempts = 0;
  EXPECT_TRUE(RunTrapped(ts.st, [&] {
    // Attempts 1 and 2 throw and the third gets through, so RunTrapped returns true with the mark
    // still on the screen.
    if (++attempts < 3) throw PlatformError(errc::kDeviceIo, "glitch");
  }));
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(Text(1, 61, 11), "I/O-glitch-");
  EXPECT_TRUE(Cw().empty());
}

TEST_F(ErrorTrapTest, RepeatedDeviceErrorEndsInTheBoxAfterABoundedNumberOfRetries) {
  int attempts = 0;
  EXPECT_THROW(RunTrapped(ts.st, [&] {
                 ++attempts;
                 throw PlatformError(errc::kDeviceIo, "dead");
               }),
               RestartMainLoop);
  // The first attempt is not a retry, hence the one more.
  EXPECT_EQ(attempts, kMaxIoRetries + 1);
  EXPECT_EQ(ts.st.core.ErrorsResumed, 1);
  EXPECT_EQ(Text(14, 1, 3), "C$:");
}

TEST_F(ErrorTrapTest, HandledCodesMarkAndContinueAfterTheOperation) {
  struct Case {
    int code;
    int gps_on_device_port;
    std::string mark;  // at row 1, column 61 (and on into row 2)
    bool eh;
  };
  const Case cases[] = {
      {69, 0, "Comm-buffer-overflow", false},
      {69, -1, "", false},
      {53, 0, "CFIG860.APZNotFnd", true},
      {52, 0, "CFIG860.APZ-Bad #", true},
      {64, 0, "CFIG860.APZBadNme", true},
      {25, 0, "*DEVICE FAULT* ", true},
      {62, 0, "", true},
      {76, 0, "ERROR! Check your TAVRO SUBDIRECTORIES", true},
  };
  for (const Case& c : cases) {
    // All cases share one fixture, so the screen and the cues are reset by hand; otherwise a mark
    // or an "EH" of the case before would be taken for this one's.
    SetUp();
    ts.fake.screen.Cls();
    ts.fake.speaker.cue_list.clear();
    ts.st.core.FileName = "CFIG860.APZ";
    ts.st.core.TraceText = "TNCcomms";
    ts.st.settings.GpsOnDevicePort = c.gps_on_device_port;
    // Starts as true so that the check below proves a returned false; had Fail thrown, it would
    // still be true.
    bool done = true;
    EXPECT_NO_THROW(done = Fail(c.code)) << c.code;
    EXPECT_FALSE(done);
    EXPECT_EQ(ts.st.core.LastError, c.code);
    // Row 1 has 20 columns left from column 61. The 38 characters of the subdirectories message
    // therefore put 20 there and 18 at the start of row 2, while "Comm-buffer-overflow" just fits.
    const std::string shown = RTrim(Text(1, 61, 20) + (c.mark.size() > 20 ? Text(2, 1, 60) : ""));
    EXPECT_EQ(shown, RTrim(c.mark)) << c.code;
    EXPECT_EQ(!Cw().empty(), c.eh) << c.code;
    if (c.eh) {
      EXPECT_EQ(Cw()[0], "EH");
    }
    if (c.code == 69) {
      EXPECT_EQ(ts.st.core.TraceText, "");
    }
  }
}

TEST_F(ErrorTrapTest, MarksAndTheBoxAreDrawnOnTheVisiblePage) {
  // Page 1 is drawn on while page 0 is shown. The trap must write to page 0 and leave page 1
  // active, or the interrupted drawing would go on in the wrong place.
  ts.fake.screen.SetPages(1, 0);  // the map being drawn on the hidden page
  ts.st.core.FileName = "BACKUP.BK";
  Fail(53);
  EXPECT_EQ(Mid(ts.fake.screen.TextRowOfPage(0, 1), 61, 15), "BACKUP.BKNotFnd");
  EXPECT_THROW(Fail(11), RestartMainLoop);
  EXPECT_EQ(Mid(ts.fake.screen.TextRowOfPage(0, 14), 50, 29), "Error # 1 ignored and resumed");
  EXPECT_EQ(ts.fake.screen.ActivePage(), 1);
}

TEST_F(ErrorTrapTest, UnexpectedCodeShowsTheBoxWaitsTenSecondsAndRestarts) {
  ts.st.core.KeyIn = "K1ABC>APRS:hello";
  ts.st.core.PageAnswer = "X";
  ts.st.core.TraceText = "In DoRcvPkt";
  ts.st.core.FixWaitingForVtg = -1;
  const double before = ts.fake.clock.Monotonic();
  EXPECT_THROW(Fail(11), RestartMainLoop);
  // No key is waiting, so the box runs its full time on the fake clock.
  EXPECT_NEAR(ts.fake.clock.Monotonic() - before, 10, 0.2);
  EXPECT_EQ(RTrim(ts.fake.screen.TextRow(13)), "A$:K1ABC>APRS:hello");
  EXPECT_EQ(RTrim(ts.fake.screen.TextRow(14)).substr(0, 4), "C$:X");
  EXPECT_EQ(RTrim(ts.fake.screen.TextRow(15)), "ES$In DoRcvPkt");
  EXPECT_EQ(RTrim(ts.fake.screen.TextRow(16)), "ERROR 11 See TROUBLE.TXT.  Hit ENTER to resume or Q to Quit");
  EXPECT_EQ(Text(14, 50, 29), "Error # 1 ignored and resumed");
  // The restart leaves no old error behind, and the fix that was waiting is given up.
  EXPECT_EQ(ts.st.core.LastError, 0);
  EXPECT_EQ(ts.st.core.FixWaitingForVtg, 0);

  // With Enter already waiting the box is left by the key; the count in its text goes on from the
  // first box.
  ts.fake.keyboard.Press("\r");
  EXPECT_THROW(Fail(11), RestartMainLoop);
  EXPECT_EQ(Text(14, 50, 29), "Error # 2 ignored and resumed");
}

TEST_F(ErrorTrapTest, OutOfMemoryAndInternalFailuresGoToTheBox) {
  EXPECT_THROW(RunTrapped(ts.st, [] { throw std::bad_alloc(); }), RestartMainLoop);
  // bad_alloc is treated as error 7, and its own text takes row 13, where the box otherwise shows
  // A$.
  EXPECT_EQ(RTrim(ts.fake.screen.TextRow(13)), "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  EXPECT_EQ(RTrim(ts.fake.screen.TextRow(14)).substr(0, 7), "ERROR 7");
  // An exception without an error code also ends in the box and is counted as the second.
  EXPECT_THROW(RunTrapped(ts.st, [] { throw std::runtime_error("x"); }), RestartMainLoop);
  EXPECT_EQ(ts.st.core.ErrorsResumed, 2);
}

TEST_F(ErrorTrapTest, SyntaxErrorMarksThenShowsTheBox) {
  EXPECT_THROW(Fail(2), RestartMainLoop);
  EXPECT_EQ(Text(1, 61, 12), "SYNTAX-error");
  EXPECT_EQ(RTrim(ts.fake.screen.TextRow(16)).substr(0, 7), "ERROR 2");
}

TEST_F(ErrorTrapTest, QAnswerInEitherCaseQuits) {
  for (const char* key : {"q", "Q"}) {
    ts.fake.keyboard.Press(key);
    EXPECT_THROW(Fail(11), QuitProgram) << key;
  }
}

// A GPS port whose first look fails as a division by zero would.
class FailingOnce : public test::FakeSerial {
 public:
  // Only the first call throws, so the error strikes once inside a pass and later passes see a
  // working port.
  int BytesWaiting() override {
    if (++calls == 1) throw PlatformError(11, "boom");
    return FakeSerial::BytesWaiting();
  }
  int calls = 0;
};

TEST_F(ErrorTrapTest, MainLoopResumesAtItsTopAfterTheBox) {
  FailingOnce gps;
  gps.Open({});
  ts.fake.platform.com[2] = &gps;
  ts.st.settings.DevicePortName = "COM2:";
  ts.st.settings.GpsOnDevicePort = -1;
  ts.st.core.FileName = "X";
  const double start = ts.fake.clock.Monotonic();
  // The box takes about 10 of these 30 seconds, as no key is pressed, which leaves time for passes
  // after the restart.
  MainLoop(ts.st, [&] { return ts.fake.clock.Monotonic() - start > 30; });
  EXPECT_EQ(ts.st.core.ErrorsResumed, 1);
  EXPECT_EQ(ts.st.core.FileName, "COMM");
  EXPECT_GT(gps.calls, 2);  // the passes went on
}

}  // namespace
}  // namespace tavro
