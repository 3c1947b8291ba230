/*
 * Plays the far end of a station's link for tests and starts the station processes that talk to
 * it. RelayServer passes text lines between several logged-in clients, while KissPeer holds one
 * connection, acknowledges numbered messages and can play lines of its own. Each runs one thread
 * that does its socket work and alone handles the queue of delayed replies; the list of heard
 * lines is shared with the test and guarded by a mutex. A station's directory must be prepared
 * before the station is started, since its log and screen dump are written there.
 */
#include "app/peer_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "platform/links/ax25.h"
#include "platform/links/kiss.h"
#include "station/whole_station.h"
#include "store/config.h"
#include "support/child_process.h"

extern char** environ;

namespace tavro::test {

namespace fs = std::filesystem;

// The thread begins running inside the initializer list, so the members Run uses must be declared
// ahead of thread_ in the class.
RelayServer::RelayServer(double delay_s, std::string delayed_call)
    : delay_s_(delay_s), delayed_call_(std::move(delayed_call)), thread_([this] { Run(); }) {}

// The thread has to be joined before the sockets are closed, as it may still be polling or writing
// to them.
RelayServer::~RelayServer() {
  stop_ = true;
  thread_.join();
  for (Client& c : clients_) close(c.fd);
}

std::vector<HeardLine> RelayServer::Heard() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

double RelayServer::Elapsed() const { return std::chrono::duration<double>(PeerClock::now() - start_).count(); }

void RelayServer::Run() {
  while (!stop_) {
    Accept();
    std::vector<pollfd> polls;
    for (const Client& c : clients_) polls.push_back({c.fd, POLLIN, 0});
    // polls[i] belongs to clients_[i]: clients are added only by Accept at the top of the loop,
    // and none is removed. The 10 ms limit lets Deliver run even when nobody sends.
    if (!polls.empty() && poll(polls.data(), polls.size(), 10) > 0) {
      for (size_t i = 0; i < polls.size(); ++i)
        if (polls[i].revents & (POLLIN | POLLHUP)) Read(clients_[i]);
    }
    if (polls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Deliver();
  }
}

void RelayServer::Accept() {
  const int fd = listener_.Accept(0);
  // A new client has no call yet, and Deliver passes over it until its login line has come.
  if (fd >= 0) clients_.push_back({fd, "", ""});
}

void RelayServer::Read(Client& c) {
  char buf[2048];
  const ssize_t n = read(c.fd, buf, sizeof buf);
  // A client that hung up stays in the list with its descriptor open until the destructor, so
  // from_fd in a waiting line never comes to mean another client.
  if (n <= 0) return;
  c.partial.append(buf, static_cast<size_t>(n));
  // A read may end anywhere in a line. From "ab\ncd" the line "ab" is taken and "cd" waits in
  // partial for the next read.
  for (size_t eol; (eol = c.partial.find('\n')) != std::string::npos;) {
    std::string line = c.partial.substr(0, eol);
    c.partial.erase(0, eol + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) Take(c, line);
  }
}

void RelayServer::Take(Client& c, const std::string& line) {
  if (line.rfind("user ", 0) == 0) {
    // The call ends at the next blank: in "user Q3AAA pass" that blank is at 10, giving 5
    // characters from offset 5. Without one the rest of the line is taken.
    c.call = line.substr(5, line.find(' ', 5) - 5);
    SendTo(c.fd, "# logresp " + c.call + " verified, server T2TEST\r\n");
    return;
  }
  if (line[0] == '#') return;
  const double now = Elapsed();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.push_back({now, c.call, line});
  }
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  // The path goes in before the first colon, as later ones belong to the message:
  // "Q3AAA>APRS::Q3BBB" becomes "Q3AAA>APRS,TCPIP*,qAC,T2TEST::Q3BBB".
  const std::string relayed = line.substr(0, colon) + ",TCPIP*,qAC,T2TEST" + line.substr(colon);
  const bool late = !delayed_call_.empty() && c.call == delayed_call_;
  pending_.push_back({now + (late ? delay_s_ : 0), c.fd, relayed});
}

void RelayServer::Deliver() {
  const double now = Elapsed();
  // Delayed and prompt lines share the queue, so a later entry can be due first and the whole
  // queue is scanned. After an erase the index stays, because the next entry has moved into its
  // place.
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].due_s > now) {
      ++i;
      continue;
    }
    for (const Client& c : clients_)
      if (c.fd != pending_[i].from_fd && !c.call.empty()) SendTo(c.fd, pending_[i].line + "\r\n");
    pending_.erase(pending_.begin() + static_cast<long>(i));
  }
}

KissPeer::KissPeer(std::string call, double ack_delay_s, std::vector<std::string> heard)
    : call_(std::move(call)), ack_delay_s_(ack_delay_s), play_(std::move(heard)), thread_([this] { Run(); }) {}

KissPeer::KissPeer(std::string call, double ack_delay_s, bool plain_acks)
    : call_(std::move(call)), ack_delay_s_(ack_delay_s), plain_acks_(plain_acks), thread_([this] { Run(); }) {}

KissPeer::~KissPeer() {
  stop_ = true;
  thread_.join();
  if (fd_ >= 0) close(fd_);
}

std::vector<HeardLine> KissPeer::Heard() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

double KissPeer::Elapsed() const { return std::chrono::duration<double>(PeerClock::now() - start_).count(); }

void KissPeer::Run() {
  KissDecoder decoder;
  while (!stop_) {
    // Only the first connection is ever served: once fd_ is set, no other is accepted. The time of
    // connecting is the zero point for PlayDue.
    if (fd_ < 0) fd_ = listener_.Accept(10);
    if (fd_ < 0) continue;
    if (connected_s_ < 0) connected_s_ = Elapsed();
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 10) == 1) {
      char buf[2048];
      const ssize_t n = read(fd_, buf, sizeof buf);
      for (ssize_t i = 0; i < n; ++i) {
        KissFrame frame;
        // The decoder lives across reads, so a frame may arrive in pieces. Command 0 is a KISS
        // data frame; others are ignored.
        if (KissFeed(decoder, static_cast<uint8_t>(buf[i]), &frame) && frame.command == 0) TakeFrame(frame.data);
      }
    }
    SendDue();
    PlayDue();
  }
}

namespace {

// "SRC>DEST,DIGI1,DIGI2*:info" as a frame; false when it is not one.
bool ParseMonitorLine(const std::string& line, UiFrame* frame) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  std::vector<std::string> parts;
  // For "A>B,C:hi" the colon is at 5 and the parts are "A", "B" and "C"; then at is 6 and the loop
  // ends, leaving the text after the colon unsplit.
  for (size_t at = 0; at <= colon;) {
    const size_t end = std::min(line.find_first_of(">,:", at), colon);
    parts.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  if (parts.size() < 2 || !ParseAddress(parts[0], &frame->source) || !ParseAddress(parts[1], &frame->dest))
    return false;
  for (size_t i = 2; i < parts.size(); ++i) {
    std::string digi = parts[i];
    const bool repeated = !digi.empty() && digi.back() == '*';
    if (repeated) digi.pop_back();
    Ax25Address a;
    if (!ParseAddress(digi, &a)) return false;
    a.repeated = repeated;
    frame->digis.push_back(a);
  }
  frame->info = line.substr(colon + 1);
  return true;
}

}  // namespace

void KissPeer::PlayDue() {
  // The first line is due 1 s after connecting and each next one 0.2 s later, so the sixth goes at
  // 2 s. A line that does not parse is skipped but still uses up its slot.
  while (played_ < play_.size() && Elapsed() >= connected_s_ + 1 + 0.2 * static_cast<double>(played_)) {
    UiFrame frame;
    if (ParseMonitorLine(play_[played_], &frame)) SendTo(fd_, KissEncode(EncodeUiFrame(frame)));
    ++played_;
  }
}

// A numbered message to the peer's call is acknowledged ("{" number).
void KissPeer::TakeFrame(const std::string& data) {
  UiFrame frame;
  if (!DecodeUiFrame(data, &frame)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.push_back({Elapsed(), AddressText(frame.source), MonitorLine(frame)});
  }
  const std::string& info = frame.info;
  const size_t brace = info.rfind('{');
  // A message is a colon, the addressee padded to nine characters and another colon, 11 in all, so
  // 12 is the least with any text. Taking the last brace lets the text itself contain one.
  if (info.size() < 12 || info[0] != ':' || RTrim(info.substr(1, 9)) != call_ || brace == std::string::npos) return;
  std::string number = info.substr(brace + 1);
  // For a message ending in "{10}" the number is "10}", and the reply-ack form returns it whole as
  // "ack10}"; the plain form cuts it to "ack10". A repeated message is queued for an
  // acknowledgement again.
  if (plain_acks_) number = number.substr(0, number.find('}'));
  const std::string ack = ":" + Fit(AddressText(frame.source), 9) + ":ack" + number;
  pending_.push_back({Elapsed() + ack_delay_s_, ack, AddressText(frame.source)});
}

void KissPeer::SendDue() {
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].due_s > Elapsed()) {
      ++i;
      continue;
    }
    UiFrame reply;
    ParseAddress(call_, &reply.source);
    ParseAddress("APRS", &reply.dest);
    reply.info = pending_[i].info;
    SendTo(fd_, KissEncode(EncodeUiFrame(reply)));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The peer's own transmissions join the same list, marked "sent " so that tests can compare
      // their times with those of the station's lines.
      heard_.push_back({Elapsed(), call_, "sent " + reply.info});
    }
    pending_.erase(pending_.begin() + static_cast<long>(i));
  }
}

std::string PrepareStation(const std::string& call, const StationSetup& setup) {
  std::string pattern = (fs::temp_directory_path() / "tavro-peer-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern then holds the real path. An empty result tells
  // the caller it failed; otherwise the caller removes the directory.
  if (!mkdtemp(pattern.data())) return "";
  const fs::path dir = pattern;
  std::error_code ec;
  fs::copy(TAVRO_SOURCE_DIR "/data", dir, fs::copy_options::recursive, ec);
  Platform none;
  WholeStation st(none);
  st.table.Create();
  // With a five-character call the position text starts at offset 10; a longer call would shift
  // it.
  st.table.StationLine[0] = Fit(call + "     @000000z3858.80N/07629.00W-PHG2000", 80);
  st.table.StatusLines[0] = Fit(call + "     000000 >000000zNONE", 80);
  st.settings.TncPortName = "COM1:";
  st.settings.TncPresent = -1;
  st.settings.TransmitEnabled = -1;
  st.settings.TncBaud = 9600;
  // The map is centred on the position given above: 38 degrees 58.80 minutes is 38.98, and 76
  // degrees 29.00 minutes is about 76.48, with west counted as positive.
  st.map.MapCenterLat = 38.98;
  st.map.MapCenterLon = 76.48;
  st.map.MapRange = 16;
  if (setup.gps_via_tnc) st.settings.GpsViaTnc = -1;
  if (setup.gps_on_com2) {
    st.settings.GpsOnDevicePort = -1;
    st.settings.DevicePortName = "COM2:";
    st.settings.DeviceRefreshRate = 30;
    st.tx.DeviceTxRate = 180;
  }
  std::ofstream(dir / "CFIG860.APZ", std::ios::binary) << ConfigText(st);
  return dir.string();
}

pid_t StartStation(const std::string& workdir, const std::string& com1, const std::string& keys, double run_for_s,
                   const std::vector<std::string>& more_args) {
  std::vector<std::string> args = {TAVRO_BINARY_DIR "/src/tavro", "--workdir", workdir, "--headless",
                                   "--run-for", std::to_string(run_for_s), "--com1", com1,
                                   "--text-dump", workdir + "/screen.txt"};
  if (!keys.empty()) args.insert(args.end(), {"--keys", keys});
  args.insert(args.end(), more_args.begin(), more_args.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string log = workdir + "/run.log";
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added, so stdout must already point to the log when stderr is
  // made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn reports failure by its return value, which is turned into a pid of -1 for the
  // caller.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// An empty com2 or snapshot means the option is not passed at all.
pid_t StartStation(const std::string& workdir, const std::string& com1, const std::string& keys, double run_for_s,
                   const std::string& com2, const std::string& snapshot) {
  std::vector<std::string> more;
  if (!com2.empty()) more.insert(more.end(), {"--com2", com2});
  if (!snapshot.empty()) more.insert(more.end(), {"--snapshot", snapshot});
  return StartStation(workdir, com1, keys, run_for_s, more);
}

void AwaitStation(pid_t pid, double timeout_s) { AwaitExit(pid, timeout_s); }

}  // namespace tavro::test
