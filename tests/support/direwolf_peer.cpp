/*
 * Runs Dire Wolf as a child process whose standard input is a pipe of raw audio samples. A feeder
 * thread writes to that pipe all the time: silence, or whatever Hear has put into pending_ under
 * the mutex. Hear and Decode each run a helper program to its end and read the file it wrote,
 * while Log reads the output file of the running child. The destructor stops the thread before it
 * closes the pipe and collects the child.
 */
#include "support/direwolf_peer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "support/loopback.h"
#include "support/test_paths.h"

extern char** environ;

namespace tavro::test {

namespace fs = std::filesystem;

namespace {

// Runs a program with stdin from in_path or in_fd (else /dev/null) and its
// output into out_path; the child's pid.
pid_t Spawn(std::vector<std::string> args, int in_fd, const std::string& in_path, const std::string& out_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, in_path.empty() ? "/dev/null" : in_path.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of descriptor 1, so that errors land in the same file as the output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // The array borrows the strings of args, which live until the spawn returns, and must end in a
  // null pointer.
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Reap(pid_t pid, int timeout_ms) {
  int status = 0;
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

std::string WithoutColours(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips from the escape to the first letter, which ends a colour sequence: "\x1b[0;32mOK"
    // gives "OK".
    if (text[i] == '\x1b') {
      while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

DirewolfPeer::DirewolfPeer() {
  // Makes a write to an exited Dire Wolf fail with an error instead of ending the whole test
  // process.
  signal(SIGPIPE, SIG_IGN);
  char tmpl[] = "/tmp/tavro-dwpeer-XXXXXX";
  if (!mkdtemp(tmpl)) return;
  dir_ = tmpl;
  {
    // The inner scope destroys the probe before Dire Wolf is started on the same port.
    LoopbackListener probe;
    port_ = probe.port();
  }
  std::ofstream(dir_ / "direwolf.conf") << "ADEVICE stdin null\nARATE 44100\nCHANNEL 0\nMODEM 1200\n"
                                        << "AGWPORT 0\nKISSPORT " << port_ << "\n";
  int fds[2];
  // Without close-on-exec the child would inherit the write end too and never see the end of its
  // input.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  audio_fd_ = fds[1];
  pid_ = Spawn({"direwolf", "-t", "0", "-c", (dir_ / "direwolf.conf").string()}, fds[0], "",
               (dir_ / "direwolf.out").string());
  // With the child as the sole reader, its exit makes the feeder's write fail rather than block on
  // a full pipe.
  close(fds[0]);
  if (pid_ > 0) feeder_ = std::thread([this] { FeedLoop(); });
}

DirewolfPeer::~DirewolfPeer() {
  stop_ = true;
  if (feeder_.joinable()) feeder_.join();
  if (audio_fd_ >= 0) close(audio_fd_);  // end of input: Dire Wolf exits
  if (pid_ > 0) Reap(pid_, 5000);
  if (!dir_.empty()) fs::remove_all(dir_);
}

void DirewolfPeer::FeedLoop() {
  // 4410 samples of two bytes at the configured rate of 44100.
  const std::string silence(4410 * 2, '\0');  // 0.1 s
  while (!stop_) {
    std::string chunk;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Taking the queue by swap keeps the lock short, so Hear is not held up while the pipe is
      // full.
      chunk.swap(pending_);
    }
    if (chunk.empty()) chunk = silence;
    size_t done = 0;
    while (done < chunk.size() && !stop_) {
      ssize_t n = write(audio_fd_, chunk.data() + done, chunk.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string DirewolfPeer::Log() const { return ReadWholeFile(dir_ / "direwolf.out"); }

bool DirewolfPeer::Hear(const std::string& packet) {
  const std::string name = "p" + std::to_string(made_++);
  const fs::path text = dir_ / (name + ".txt");
  const fs::path wav = dir_ / (name + ".wav");
  std::ofstream(text, std::ios::binary) << packet;  // no line end: it would join the info
  pid_t pid = Spawn({"gen_packets", "-r", "44100", "-o", wav.string(), text.string()}, -1, "",
                    (dir_ / (name + ".log")).string());
  if (pid < 0) return false;
  Reap(pid, 10000);
  const std::string audio = ReadWholeFile(wav);
  // In a WAV file the tag is followed by a four-byte length, so the samples start eight bytes
  // after it.
  const size_t data = audio.find("data");
  if (data == std::string::npos) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ += audio.substr(data + 8);
  return true;
}

std::string DirewolfPeer::Decode(const std::string& line) const {
  const fs::path in = dir_ / "decode.txt";
  const fs::path out = dir_ / "decode.out";
  // Each call reuses the same two files, so calls on one peer must not overlap.
  std::ofstream(in, std::ios::binary) << line << "\n";
  pid_t pid = Spawn({"decode_aprs"}, -1, in.string(), out.string());
  if (pid < 0) return "";
  Reap(pid, 10000);
  return WithoutColours(ReadWholeFile(out));
}

}  // namespace tavro::test
