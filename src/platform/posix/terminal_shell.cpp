/*
 * Runs an interactive shell as a child process on the program's terminal and blocks until it ends.
 * Run returns an empty string on success, otherwise the reason as text for the caller to show.
 */
#include "platform/posix/terminal_shell.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace tavro {

namespace {

std::string ShellPath() {
  const char* env = std::getenv("SHELL");
  // Only an absolute path to something executable is accepted, because execv does no PATH search.
  if (env && env[0] == '/' && access(env, X_OK) == 0) return env;
  return "/bin/sh";
}

// Ctrl-C and Ctrl-\ typed in the shell reach the whole terminal's group:
// the program ignores them while it waits, as system() does.
class IgnoreTerminalSignals {
 public:
  IgnoreTerminalSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~IgnoreTerminalSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreTerminalSignals(const IgnoreTerminalSignals&) = delete;
  IgnoreTerminalSignals& operator=(const IgnoreTerminalSignals&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

void Say(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    // A write may be interrupted or take only part of the text; the loop resumes at the first
    // unsent byte.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string TerminalShell::Run() {
  if (headless_) return "not while running headless";
  if (!isatty(terminal_fd_)) return "not started from a terminal";
  const std::string shell = ShellPath();
  char* argv[] = {const_cast<char*>(shell.c_str()), nullptr};
  Say(terminal_fd_, "\r\nTAVRO: " + shell + " - type exit to return to the station.\r\n");
  // In place before the fork, and undone by the destructor on every return path of the parent.
  IgnoreTerminalSignals ignore;
  const pid_t pid = fork();
  if (pid < 0) return "cannot start " + shell;
  if (pid == 0) {
    // Ignored signals stay ignored across execv, so without this reset Ctrl-C would not work in
    // the shell.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    if (terminal_fd_ != 0) {
      dup2(terminal_fd_, 0);
      dup2(terminal_fd_, 1);
      dup2(terminal_fd_, 2);
    }
    execv(argv[0], argv);
    // Reached only if execv failed. _exit skips the exit handlers and stdio buffers inherited from
    // the parent; 127 tells the parent about the failure.
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return "lost the shell";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "cannot start " + shell;
  return "";
}

}  // namespace tavro
