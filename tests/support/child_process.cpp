/*
 * Polls a child without blocking until it ends or a steady-clock deadline passes, then kills it
 * and collects it so no zombie stays.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace tavro::test {

int AwaitExit(pid_t pid, double timeout_s) {
  // waitpid and kill read zero and negative pids as groups.
  if (pid <= 0) return -2;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -2;
}

}  // namespace tavro::test
