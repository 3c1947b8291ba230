/*
 * Checks when TerminalShell starts the program named by SHELL and what Run returns: an empty
 * string after a run, otherwise the reason for refusing. ShellScript points SHELL at a temporary
 * script whose output lands in a mark file, so a test can tell afterwards whether the script ran
 * and what it saw.
 */
#include "platform/posix/terminal_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro {
namespace {

// SHELL names a script that leaves a mark; restored afterwards.
class ShellScript {
 public:
  explicit ShellScript(const std::string& body) {
    const char* old = std::getenv("SHELL");
    // The value is copied because setenv below may invalidate the pointer; had_ tells an unset
    // SHELL from an empty one.
    if (old) old_ = old, had_ = true;
    path_ = ::testing::TempDir() + "tavro_shell_" + std::to_string(getpid()) + ".sh";
    mark_ = path_ + ".mark";
    // A mark left by an earlier run would look like a fresh one.
    std::remove(mark_.c_str());
    std::ofstream(path_) << "#!/bin/sh\n" << body << " > " << mark_ << "\n";
    chmod(path_.c_str(), 0700);
    setenv("SHELL", path_.c_str(), 1);
  }
  ~ShellScript() {
    if (had_) setenv("SHELL", old_.c_str(), 1);
    else unsetenv("SHELL");
    std::remove(path_.c_str());
    std::remove(mark_.c_str());
  }
  std::string Mark() const {
    // Without a mark file the read fails and the result stays empty.
    std::ifstream in(mark_);
    std::string s;
    std::getline(in, s);
    return s;
  }

 private:
  std::string path_, mark_, old_;
  bool had_ = false;
};

TEST(TerminalShell, SaysWhyNotWithoutATerminalOrWhileHeadless) {
  ShellScript script("echo ran");
  EXPECT_EQ(TerminalShell(true).Run(), "not while running headless");
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // A pipe is a valid descriptor but no terminal.
  EXPECT_EQ(TerminalShell(false, pipe_fds[0]).Run(), "not started from a terminal");
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  EXPECT_EQ(script.Mark(), "");  // nothing ran
}

TEST(TerminalShell, RunsTheOperatorsShellWithoutArgumentsOnTheTerminal) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) GTEST_SKIP() << "no pseudo-terminals on this machine";
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  {
    // The script reports its arguments and whether its input is the terminal.
    ShellScript script("[ -t 0 ] && echo \"tty $#\"");
    EXPECT_EQ(TerminalShell(false, terminal).Run(), "");
    EXPECT_EQ(script.Mark(), "tty 0");
  }
  close(terminal);
  close(master);
}

}  // namespace
}  // namespace tavro
