/*
 * Lets the program sleep in poll() until data, a key, a timeout or a quit signal ends the wait.
 * The signal handler sets g_quit and writes a byte to a pipe, whose read end joins the polled
 * descriptors. QuitSignals objects share this process-wide state: the first installs the handlers
 * and the last puts the old ones back. HeadlessHost holds one, so its waits can be interrupted for
 * as long as it lives.
 */
#include "platform/headless/headless_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cmath>

namespace tavro {

namespace {

// The type a signal handler may write while the main code reads it.
volatile sig_atomic_t g_quit = 0;
int g_pipe[2] = {-1, -1};
int g_users = 0;
struct sigaction g_old_int {};
struct sigaction g_old_term {};
struct sigaction g_old_hup {};

void OnQuitSignal(int) {
  g_quit = 1;
  // The handler keeps to calls allowed inside a signal. The pipe does not block, so a full one
  // cannot hang it, and the flag is already set if the write fails.
  if (g_pipe[1] >= 0) {
    char b = 1;
    ssize_t n = write(g_pipe[1], &b, 1);
    (void)n;
  }
}

void InstallSignals() {
  g_quit = 0;
  if (pipe(g_pipe) == 0) {
    for (int fd : g_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &g_old_int);
  sigaction(SIGTERM, &sa, &g_old_term);
  sigaction(SIGHUP, &sa, &g_old_hup);  // the terminal went away: quit with the save
}

// The old handlers return before the pipe closes, so OnQuitSignal cannot write to a closed
// descriptor.
void RemoveSignals() {
  sigaction(SIGINT, &g_old_int, nullptr);
  sigaction(SIGTERM, &g_old_term, nullptr);
  sigaction(SIGHUP, &g_old_hup, nullptr);
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

QuitSignals::QuitSignals() {
  if (g_users++ == 0) InstallSignals();
}

QuitSignals::~QuitSignals() {
  if (--g_users == 0) RemoveSignals();
}

bool QuitSignals::Raised() const { return g_quit != 0; }

int QuitSignals::Fd() const { return g_pipe[0]; }

IdlePlan PlanIdle(const std::array<SerialChannel*, 5>& com, double limit_s) {
  IdlePlan plan;
  // A negative limit becomes 0, an immediate check. With a limit of 5 and channels due in 2 and
  // 0.3 seconds, the plan waits 0.3.
  plan.timeout_s = limit_s > 0 ? limit_s : 0;
  for (SerialChannel* ch : com) {
    if (!ch || !ch->IsOpen()) continue;
    int fd = ch->WaitFd();
    // The five channel entries fill at most five of the six places, which leaves one for the
    // keyboard in Idle.
    if (fd >= 0) plan.fds[plan.count++] = fd;
    double until = ch->SecondsUntilData();
    if (until > 0 && until < plan.timeout_s) plan.timeout_s = until;
  }
  return plan;
}

bool PollReadable(const int* fds, int count, int extra_fd, double timeout_s) {
  // Room for six descriptors and the extra one.
  pollfd p[7];
  int n = 0;
  for (int i = 0; i < count && n < 6; ++i) p[n++] = pollfd{fds[i], POLLIN, 0};
  if (extra_fd >= 0) p[n++] = pollfd{extra_fd, POLLIN, 0};
  double deadline = SteadySeconds() + std::max(timeout_s, 0.0);
  for (;;) {
    double left = deadline - SteadySeconds();
    // Rounded up, since rounding down would end the wait early: 0.4 ms left polls for 1 ms, not 0.
    int ms = left > 0 ? static_cast<int>(std::ceil(left * 1000)) : 0;
    int r = poll(p, static_cast<nfds_t>(n), ms);
    if (r > 0) return true;
    if (r == 0) return false;
    // An interrupted poll goes round again with the time that is left; other errors end the wait.
    if (errno != EINTR) return false;
    if (SteadySeconds() >= deadline) return false;
  }
}

HeadlessHost::HeadlessHost(const std::array<SerialChannel*, 5>& com, Keyboard& keyboard, Mouse& mouse)
    : com_(com), keyboard_(&keyboard), mouse_(&mouse) {}

void HeadlessHost::Idle(double limit_s) {
  // Input already waiting may have no descriptor to wake poll, so it is checked before sleeping.
  if (QuitRequested() || keyboard_->Pending() || mouse_->Pending()) return;
  IdlePlan plan = PlanIdle(com_, limit_s);
  if (const int fd = keyboard_->WaitFd(); fd >= 0) plan.fds[static_cast<size_t>(plan.count++)] = fd;
  const double key_due = keyboard_->SecondsUntilKey();
  if (key_due > 0 && key_due < plan.timeout_s) plan.timeout_s = key_due;
  PollReadable(plan.fds.data(), plan.count, signals_.Fd(), plan.timeout_s);
}

void HeadlessHost::Wait(double seconds) {
  double deadline = SteadySeconds() + seconds;
  while (!QuitRequested()) {
    double left = deadline - SteadySeconds();
    if (left <= 0) return;
    // A signal arriving after the loop's test is not lost: its byte makes the pipe readable and
    // poll returns at once.
    PollReadable(nullptr, 0, signals_.Fd(), left);
  }
}

}  // namespace tavro
