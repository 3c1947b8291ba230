// Two or more real station processes against test servers on loopback: a
// working directory per station, the station started as a child process,
// and an APRS-IS server that relays every line to the other logins.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"
#include "support/test_paths.h"

namespace tavro::test {

using PeerClock = std::chrono::steady_clock;

// A line a server received, with when it came and from which login.
struct HeardLine {
  double at_s = 0;  // seconds since the server started
  std::string from;
  std::string line;
};

// Accepts logins ("user CALL pass N ..."), answers "verified", and passes
// every packet line to all other logins, as "SRC>DST,PATH,TCPIP*,qAC,T2TEST:".
// Lines from a call listed in delayed go out delay_s late.
class RelayServer {
 public:
  explicit RelayServer(double delay_s = 0, std::string delayed_call = "");
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  int port() const { return listener_.port(); }
  std::vector<HeardLine> Heard() const;
  double Elapsed() const;

 private:
  struct Client {
    int fd = -1;
    std::string call;
    std::string partial;
  };
  struct Pending {
    double due_s = 0;
    int from_fd = -1;
    std::string line;
  };
  void Run();
  void Accept();
  void Read(Client& c);
  void Take(Client& c, const std::string& line);
  void Deliver();

  LoopbackListener listener_;
  double delay_s_;
  std::string delayed_call_;
  PeerClock::time_point start_ = PeerClock::now();
  std::vector<Client> clients_;
  std::vector<Pending> pending_;
  std::vector<HeardLine> heard_;
  mutable std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A KISS TNC on TCP with a station behind it: decodes the frames the
// program sends and acknowledges every numbered message to its call after
// ack_delay_s, as a peer station heard over the air would: with the
// reply-ack form "ackNN}" as it came, or with plain_acks as a client that
// knows no reply-acks ("ackNN"). The monitor lines of heard
// ("SRC>DEST,DIGI*:info") are played to the program once it has been
// connected a second, a fifth of a second apart, as traffic on the air.
class KissPeer {
 public:
  KissPeer(std::string call, double ack_delay_s, std::vector<std::string> heard = {});
  KissPeer(std::string call, double ack_delay_s, bool plain_acks);
  ~KissPeer();
  KissPeer(const KissPeer&) = delete;
  KissPeer& operator=(const KissPeer&) = delete;

  int port() const { return listener_.port(); }
  // The frames received (monitor lines) and the acknowledgements sent.
  std::vector<HeardLine> Heard() const;

 private:
  struct Pending {
    double due_s = 0;
    std::string info;
    std::string to;
  };
  void Run();
  void TakeFrame(const std::string& data);
  void SendDue();
  void PlayDue();
  double Elapsed() const;

  LoopbackListener listener_;
  std::string call_;
  double ack_delay_s_;
  std::vector<std::string> play_;
  size_t played_ = 0;
  double connected_s_ = -1;
  bool plain_acks_ = false;
  int fd_ = -1;
  PeerClock::time_point start_ = PeerClock::now();
  std::vector<Pending> pending_;
  std::vector<HeardLine> heard_;
  mutable std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// How a prepared station differs from the plain one.
struct StationSetup {
  bool gps_on_com2 = false;  // a GPS on the device port COM2
  bool gps_via_tnc = false;  // a GPS sharing the TNC port
};

// A station's working directory: the installation tree, a configuration
// for call at a position, transmitting on COM1.
std::string PrepareStation(const std::string& call, const StationSetup& setup = {});

// Starts the station program; its output goes to workdir/run.log.
pid_t StartStation(const std::string& workdir, const std::string& com1, const std::string& keys, double run_for_s,
                   const std::vector<std::string>& more_args = {});
// The same with a non-empty com2 as the device port's URI and, when given,
// snapshot as the PNG of the screen at the end.
pid_t StartStation(const std::string& workdir, const std::string& com1, const std::string& keys, double run_for_s,
                   const std::string& com2, const std::string& snapshot = "");
// Waits for the station to end (killed after timeout_s).
void AwaitStation(pid_t pid, double timeout_s);

}  // namespace tavro::test
