/*
 * Prints lines either by appending to a file, when files_ is set, or through a pipe into a child
 * process built from argv_. The child is started by the first line, and again by the next line
 * after a failure. StopProgram, also run by the destructor, ends the pair of pipe_fd_ and child_
 * together.
 */
#include "platform/posix/file_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "platform/error.h"

extern char** environ;

namespace tavro {

FilePrinter::FilePrinter(Files& files, std::string path) : files_(&files), path_(std::move(path)) {}

FilePrinter FilePrinter::ToProgram(const std::string& command_setting) {
  FilePrinter p;
  std::istringstream words(command_setting);
  for (std::string w; words >> w;) p.argv_.push_back(w);
  return p;
}

FilePrinter::FilePrinter(FilePrinter&& other) noexcept
    : files_(other.files_), path_(std::move(other.path_)), argv_(std::move(other.argv_)),
      pipe_fd_(other.pipe_fd_), child_(other.child_) {
  // The source must give up both, or its destructor would close the pipe and wait for the child
  // that now belong to this object.
  other.pipe_fd_ = -1;
  other.child_ = -1;
}

FilePrinter::~FilePrinter() { StopProgram(); }

void FilePrinter::StartProgram() {
  if (argv_.empty()) throw PlatformError(errc::kDeviceFault, "no printer program set");
  int fds[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise hold its own input
  // open and never see it end. The copy made on descriptor 0 does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) throw PlatformError(errc::kDeviceFault, "printer pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  std::vector<char*> argv;
  for (std::string& a : argv_) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's read end closed, a write after the child has quit fails instead of filling
  // the pipe.
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    throw PlatformError(errc::kDeviceFault, "cannot start printer program " + argv_[0]);
  }
  // A printer program that quits must give an error, not end this program.
  signal(SIGPIPE, SIG_IGN);
  pipe_fd_ = fds[1];
  child_ = pid;
}

void FilePrinter::StopProgram() {
  // The pipe is closed before the wait: a child that reads to the end of its input would otherwise
  // never finish, and waitpid would hang.
  if (pipe_fd_ >= 0) close(pipe_fd_);
  pipe_fd_ = -1;
  if (child_ > 0) {
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
}

void FilePrinter::PrintLine(std::string_view line) {
  std::string text = std::string(line) + "\n";
  if (files_) {
    files_->Append(path_, text);
    return;
  }
  if (pipe_fd_ < 0) StartProgram();
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t n = write(pipe_fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      StopProgram();
      throw PlatformError(errc::kDeviceFault, "printer program stopped");
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace tavro
