// Real peer programs for the device tests (gpsfake, our simulators,
// decode_aprs): each runs in a process group of its own, which the test
// ends by its id, and a host that waits in real time.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host.h"
#include "support/test_paths.h"

extern char** environ;

namespace tavro::test {

// The system's Python, which carries gpsd's modules (a user's own python3
// on the path may not).
inline std::string Python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

// A child with stdin from /dev/null (or in_path) and its output in
// out_path, leading a process group of its own.
class PeerProcess {
 public:
  PeerProcess(std::vector<std::string> args, const std::string& out_path, const std::string& in_path = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &actions, &attr, argv.data(), environ) != 0) pid_ = -1;
    group_ = pid_;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~PeerProcess() { Stop(); }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the child to end by itself, at most timeout_ms; true when it did.
  bool Wait(int timeout_ms) {
    for (int waited = 0; pid_ > 0 && waited <= timeout_ms; waited += 20) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pid_ <= 0;
  }
  // Ends the group: a terminate signal first (gpsfake takes its gpsd down
  // then), a kill after a second.
  void Stop() {
    if (group_ <= 1) return;
    kill(-group_, SIGTERM);
    if (!Wait(1000)) {
      kill(-group_, SIGKILL);
      int status = 0;
      if (pid_ > 0) waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    kill(-group_, SIGKILL);  // members the leader left behind, if any
    group_ = -1;
  }

 private:
  pid_t pid_ = -1;
  pid_t group_ = -1;  // the group this test made; never anything else
};

// Waits in real time.
class RealHost : public Host {
 public:
  void Idle(double limit_s) override { Wait(std::min(limit_s, 0.02)); }
  void Wait(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  bool QuitRequested() const override { return false; }
};

}  // namespace tavro::test
