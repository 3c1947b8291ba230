/*
 * Checks that the headless backend sleeps and wakes at the right moments. Idle is timed against
 * the real clock while pipes stand in for serial ports and a scripted keyboard for the user: it
 * must return early for bytes, keys, data expected soon or a request to quit, and otherwise use up
 * its limit. Upper bounds are loose to allow for a busy machine; lower ones sit just under the
 * time asked for.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

#ifdef TAVRO_HAVE_SDL
#include <SDL.h>
#endif

#include "platform/backend.h"
#include "support/fake_platform.h"

namespace tavro {
namespace {

double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A channel over a pipe: bytes written to the pipe are what "arrives".
class PipeChannel : public SerialChannel {
 public:
  PipeChannel() {
    EXPECT_EQ(pipe(fds_), 0);
    // Without this, Drain would block in read once the pipe is empty instead of ending its loop.
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~PipeChannel() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  void Open(const SerialSettings&) override { open = true; }
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  int BytesWaiting() override { return static_cast<int>(buffered.size()); }
  // Separate from the pipe: a test can have bytes buffered with nothing on the descriptor, or the
  // reverse.
  std::string Read(int) override { return std::exchange(buffered, ""); }
  void Write(std::string_view) override {}
  void SetModemControl(bool, bool) override {}
  ModemStatus GetModemStatus() override { return {}; }
  std::string Describe() const override { return "pipe"; }
  // Handed out even while the channel is closed, so leaving a closed port unwatched is up to the
  // backend.
  int WaitFd() const override { return fds_[0]; }
  double SecondsUntilData() const override { return until; }

  void Arrive() { ASSERT_EQ(write(fds_[1], "x", 1), 1); }
  void Drain() {
    char buf[64];
    while (read(fds_[0], buf, sizeof buf) > 0) {
    }
  }
  bool open = true;
  double until = -1;
  std::string buffered;

 private:
  int fds_[2] = {-1, -1};
};

class OneKey : public Keyboard {
 public:
  std::string Poll() override { return std::exchange(key, ""); }
  bool Pending() const override { return !key.empty(); }
  double SecondsUntilKey() const override { return due; }
  std::string key = "x";
  double due = -1;
};


struct HeadlessFixture : ::testing::Test {
  test::FakeClock clock;
  Screen screen;
  PipeChannel tnc;
  PipeChannel closed;
  std::array<SerialChannel*, 5> com{nullptr, &tnc, &closed, nullptr, nullptr};
  // Declared last, so it is built after the screen, clock and channels it is given and destroyed
  // before them.
  std::unique_ptr<DisplayBackend> backend = MakeHeadlessBackend(screen, clock, com);

  // Seconds one Idle(limit) took.
  double IdleTime(double limit) {
    double t = Seconds();
    backend->host().Idle(limit);
    return Seconds() - t;
  }
};

TEST_F(HeadlessFixture, IdleWaitsOutTheLimitWhenNothingComes) {
  EXPECT_EQ(backend->Name(), "headless");
  EXPECT_GE(IdleTime(0.05), 0.045);
  tnc.buffered = "bytes";  // already taken from the fd: no reason to wake
  EXPECT_GE(IdleTime(0.05), 0.045);
  closed.open = false;  // a closed port is not watched
  closed.Arrive();
  EXPECT_GE(IdleTime(0.05), 0.045);
}

TEST_F(HeadlessFixture, IdleReturnsWhenBytesArrive) {
  tnc.Arrive();
  EXPECT_LT(IdleTime(5), 1.0);
  // The byte left in the pipe would end the next Idle at once, before the thread has written
  // anything.
  tnc.Drain();
  std::thread later([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    tnc.Arrive();
  });
  EXPECT_LT(IdleTime(5), 2.5);
  later.join();
}

TEST_F(HeadlessFixture, IdleWakesForAChannelThatHasDataSoon) {
  tnc.until = 0.02;
  EXPECT_LT(IdleTime(5), 2.5);
  // Zero seconds until data must not become a zero wait, or a caller's idle loop would keep the
  // processor busy.
  tnc.until = 0;  // not a reason to spin
  EXPECT_GE(IdleTime(0.05), 0.045);
}

TEST_F(HeadlessFixture, APendingKeyOfAWrappingKeyboardEndsIdleAtOnce) {
  OneKey scripted;
  backend->UseKeyboard(scripted);
  EXPECT_LT(IdleTime(5), 1.0);
  scripted.key.clear();
  scripted.due = 0.02;  // a key falls due soon
  EXPECT_LT(IdleTime(5), 2.5);
  EXPECT_EQ(backend->keyboard().Poll(), "");
  EXPECT_FALSE(backend->mouse().Reset());
}

TEST_F(HeadlessFixture, ToneReturnsAtOnceAndWaitTakesItsTime) {
  double t = Seconds();
  backend->speaker().Tone(800, 18.2);  // 1 s of sound, queued
  EXPECT_LT(Seconds() - t, 0.5);
  t = Seconds();
  // Unlike Tone, Wait blocks for the time asked.
  backend->host().Wait(0.05);
  EXPECT_GE(Seconds() - t, 0.045);
#ifdef TAVRO_HAVE_SDL
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // no window system touched
#endif
}

TEST_F(HeadlessFixture, TerminationSignalAsksToQuitAndWakesIdle) {
  EXPECT_FALSE(backend->host().QuitRequested());
  // The backend must already exist here, as SIGTERM would otherwise end the test process. The
  // handler has run by the time raise returns.
  raise(SIGTERM);
  EXPECT_TRUE(backend->host().QuitRequested());
  EXPECT_LT(IdleTime(5), 1.0);
  backend.reset();
  // A new backend starts without the old request.
  backend = MakeHeadlessBackend(screen, clock, com);
  EXPECT_FALSE(backend->host().QuitRequested());
}

}  // namespace
}  // namespace tavro
