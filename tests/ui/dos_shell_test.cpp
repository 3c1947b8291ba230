/*
 * Sends the keys F and D through the dispatcher three times: first with no shell installed, then
 * with a fake whose returned text decides the notice, empty for a finished run and otherwise the
 * reason for refusal.
 */
#include "ui/dos_shell.h"

#include "ui/dispatch.h"
#include "ui_fixture.h"

namespace tavro::test {
namespace {

class RecordingShell : public OperatorShell {
 public:
  std::string Run() override {
    ++runs;
    return answer;
  }
  int runs = 0;
  std::string answer;
};

TEST_F(UiTest, FileDosRunsTheShellOrSaysWhyNot) {
  keys.Type("FD");
  DispatchKey(st);
  EXPECT_EQ(Notice(), " DOS shell: no shell on this platform");
  RecordingShell shell;
  st.platform.shell = &shell;
  keys.Type("FD");
  DispatchKey(st);
  EXPECT_EQ(shell.runs, 1);
  EXPECT_EQ(Notice(), " Back from the DOS shell");
  shell.answer = "not started from a terminal";
  keys.Type("FD");
  DispatchKey(st);
  EXPECT_EQ(Notice(), " DOS shell: not started from a terminal");
}

}  // namespace
}  // namespace tavro::test
