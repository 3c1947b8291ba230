// Dire Wolf as a real KISS TNC peer: it demodulates audio made by
// gen_packets from known packets, and "transmits" (into a null audio
// device) what our link sends. Everything runs on loopback and ends within
// a bounded time; the test is skipped where Dire Wolf is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/posix/real_clock.h"
#include "platform/serial.h"
#include "support/loopback.h"

extern char** environ;

namespace tavro {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Runs a program with stdin from in_fd (or /dev/null) and its output into
// out_path; the child's pid.
pid_t Spawn(std::vector<std::string> args, int in_fd, const std::string& out_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the child at most timeout_ms, then kills it.
void Reap(pid_t pid, int timeout_ms) {
  int status = 0;
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The 16-bit samples of one packet's audio (the WAV header cut off).
std::string PacketAudio(const fs::path& dir, const std::string& name, const std::string& packet) {
  fs::path text = dir / (name + ".txt");
  fs::path wav = dir / (name + ".wav");
  std::ofstream(text, std::ios::binary) << packet;  // no line end: it would join the info
  pid_t pid = Spawn({"gen_packets", "-r", "44100", "-o", wav.string(), text.string()}, -1,
                    (dir / (name + ".log")).string());
  if (pid < 0) return {};
  Reap(pid, 10000);
  std::string audio = Slurp(wav);
  size_t data = audio.find("data");
  return data == std::string::npos ? std::string() : audio.substr(data + 8);
}

int FreeLoopbackPort() {
  test::LoopbackListener probe;
  return probe.port();
}

class DirewolfPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("direwolf") || !OnPath("gen_packets")) GTEST_SKIP() << "direwolf or gen_packets not installed";
    signal(SIGPIPE, SIG_IGN);
    char tmpl[] = "/tmp/tavro-direwolf-XXXXXX";
    dir_ = mkdtemp(tmpl);
    port_ = FreeLoopbackPort();
    std::ofstream(dir_ / "direwolf.conf") << "ADEVICE stdin null\nARATE 44100\nCHANNEL 0\nMODEM 1200\n"
                                          << "AGWPORT 0\nKISSPORT " << port_ << "\n";
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    audio_fd_ = fds[1];
    pid_ = Spawn({"direwolf", "-t", "0", "-c", (dir_ / "direwolf.conf").string()}, fds[0],
                 (dir_ / "direwolf.out").string());
    close(fds[0]);
    ASSERT_GT(pid_, 0);
  }

  void TearDown() override {
    StopFeeding();
    if (audio_fd_ >= 0) close(audio_fd_);  // end of input: Dire Wolf exits
    if (pid_ > 0) Reap(pid_, 5000);
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Writes the audio, then silence (Dire Wolf only transmits while its
  // receiver runs), from a thread of its own so the link can be served.
  void Feed(std::string audio) {
    feeder_ = std::thread([this, audio = std::move(audio)] {
      WriteAudio(audio);
      const std::string silence(4410 * 2, '\0');  // 0.1 s
      while (!stop_) {
        WriteAudio(silence);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  void WriteAudio(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size() && !stop_) {
      ssize_t n = write(audio_fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  void StopFeeding() {
    stop_ = true;
    if (feeder_.joinable()) feeder_.join();
  }

  fs::path dir_;
  int port_ = 0;
  int audio_fd_ = -1;
  pid_t pid_ = -1;
  std::thread feeder_;
  std::atomic<bool> stop_{false};
};

TEST_F(DirewolfPeer, HeardPacketsArriveAndConverseLinesAreTransmitted) {
  const std::vector<std::string> packets = {
      "N0CALL-9>APRS,WIDE1-1,WIDE2-1:!3859.11N/07629.20W>test one",
      "W1AW>APZTST,RELAY*,WIDE2-1:>status two",
      "K1ABC-15>APRS,WIDE1-1,WIDE2-2*:=3859.11N/07629.20W_weather three",
  };
  std::string audio;
  for (size_t i = 0; i < packets.size(); ++i) audio += PacketAudio(dir_, "p" + std::to_string(i), packets[i]);
  ASSERT_GT(audio.size(), 10000u) << "gen_packets made no audio";

  RealClock clock;
  auto link = MakeSerialChannel("kiss-tcp://127.0.0.1:" + std::to_string(port_), clock);
  link->Open({});
  // Dire Wolf passes frames only to clients already attached.
  ASSERT_TRUE(test::Eventually([&] { return link->GetModemStatus().dsr; }, 15000)) << link->Describe();
  Feed(audio);

  std::string heard;
  bool all = test::Eventually([&] {
    heard += link->Read(link->BytesWaiting());
    return heard.find("three\r\n") != std::string::npos;
  }, 20000);
  ASSERT_TRUE(all) << heard;
  EXPECT_EQ(heard, packets[0] + "\r\n" + packets[1] + "\r\n" + packets[2] + "\r\n");

  link->Write("\x03MYCALL N0CALL-7\rUN APZtst VIA WIDE1-1,WIDE2-2\rconv\r");
  link->Write("!3859.11N/07629.20W-TAVRO link test\r");
  const std::string sent = "[0L] N0CALL-7>APZTST,WIDE1-1,WIDE2-2:!3859.11N/07629.20W-TAVRO link test";
  bool transmitted = test::Eventually([&] {
    link->BytesWaiting();
    return Slurp(dir_ / "direwolf.out").find(sent) != std::string::npos;
  }, 15000);
  EXPECT_TRUE(transmitted) << Slurp(dir_ / "direwolf.out");
}

}  // namespace
}  // namespace tavro
