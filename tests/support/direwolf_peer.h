// Dire Wolf as a real software TNC for tests: started on a free loopback
// KISS port with a null audio device, fed silence (it transmits only while
// its receiver runs) and, on request, the audio of packets made with
// gen_packets. What it transmits appears in its log.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "support/test_paths.h"

namespace tavro::test {

class DirewolfPeer {
 public:
  // Starts Dire Wolf; Started() is false when it could not be.
  DirewolfPeer();
  ~DirewolfPeer();
  DirewolfPeer(const DirewolfPeer&) = delete;
  DirewolfPeer& operator=(const DirewolfPeer&) = delete;

  bool Started() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string KissUri() const { return "kiss-tcp://127.0.0.1:" + std::to_string(port_); }
  // Dire Wolf's log so far.
  std::string Log() const;
  // Queues the audio of one packet ("CALL>DEST,PATH:info") to be heard.
  bool Hear(const std::string& packet);
  // Runs decode_aprs on one monitored line; its output without colours.
  std::string Decode(const std::string& line) const;

 private:
  void FeedLoop();

  std::filesystem::path dir_;
  int port_ = 0;
  int audio_fd_ = -1;
  pid_t pid_ = -1;
  int made_ = 0;
  std::mutex mutex_;
  std::string pending_;
  std::thread feeder_;
  std::atomic<bool> stop_{false};
};

}  // namespace tavro::test
