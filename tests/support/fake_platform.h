// Fakes of every platform interface, and a whole fake platform with a real
// software screen, for tests that drive a Station without hardware or time.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/station.h"
#include "platform/platform.h"
#include "station/whole_station.h"

namespace tavro::test {

// Advances only when told to (or when a fake wait sleeps).
class FakeClock : public Clock {
 public:
  double Now() const override;
  std::string Date() const override;
  std::string Time() const override;
  void Set(const std::string& date, const std::string& time) override;
  double Monotonic() const override { return elapsed_; }
  // Sets the local date and time of day.
  void SetLocal(int year, int month, int day, double seconds_since_midnight);
  void Advance(double seconds);

 private:
  int year_ = 2026, month_ = 12, day_ = 23;
  double seconds_ = 12 * 3600;
  double elapsed_ = 0;
};

class FakeKeyboard : public Keyboard {
 public:
  std::string Poll() override;
  bool Pending() const override { return !keys_.empty(); }
  void Type(const std::string& text);  // each character one key
  void Press(const std::string& key) { keys_.push_back(key); }

 private:
  std::deque<std::string> keys_;
};

class FakeMouse : public Mouse {
 public:
  bool Reset() override { return present; }
  MouseState Read() override { return state; }
  void SetPosition(int x, int y) override { state.x = x, state.y = y; }
  bool Pending() const override { return false; }
  bool present = false;
  MouseState state;
};

// A serial port fed by the test; what the program writes is kept.
class FakeSerial : public SerialChannel {
 public:
  void Open(const SerialSettings& s) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  int BytesWaiting() override { return static_cast<int>(input_.size()); }
  std::string Read(int max) override;
  void Write(std::string_view bytes) override { written += bytes; }
  void SetModemControl(bool dtr_on, bool rts_on) override { dtr = dtr_on, rts = rts_on; }
  ModemStatus GetModemStatus() override { return status; }
  std::string Describe() const override { return describe; }
  bool CarriesConnectNotices() const override { return connect_notices; }
  LinkStatus Link() const override { return link; }
  bool TakesCommandsAtOnce() const override { return commands_at_once; }
  bool ReachesRadio() const override { return reaches_radio; }
  void Feed(const std::string& bytes) { input_ += bytes; }

  std::string written;
  std::string describe = "fake";
  LinkStatus link;
  SerialSettings settings;
  ModemStatus status;
  bool dtr = false, rts = false;
  bool fail_open = false;
  bool connect_notices = true;
  bool commands_at_once = false;
  bool reaches_radio = true;

 private:
  std::string input_;
  bool open_ = false;
};

// Files in memory; names compare case-insensitively, "\" and "/" alike.
class MemoryFiles : public Files {
 public:
  std::string Read(std::string_view path) override;
  void Write(std::string_view path, std::string_view data) override;
  void Append(std::string_view path, std::string_view data) override;
  bool Exists(std::string_view path) override;
  std::vector<std::string> List(std::string_view pattern) override;
  void Remove(std::string_view path) override;
  void Rename(std::string_view from, std::string_view to) override;
  void MakeDir(std::string_view path) override;
  // The normalised key of a path ("MAPS/FOO.MAP").
  static std::string Key(std::string_view path);

  std::map<std::string, std::string> files;  // by key
  std::map<std::string, std::string> names;  // key -> name as written
  std::vector<std::string> dirs;             // keys of folders
};

// Keeps every queued tone; queuing takes no time, as on the real speakers.
class RecordingSpeaker : public Speaker {
 public:
  void PlayCue(const std::vector<ToneStep>& cue) override;
  std::vector<std::pair<double, double>> tones;  // hz, ticks
  int cues = 0;
  std::vector<std::vector<ToneStep>> cue_list;
  // The text of each Morse cue queued, in order, as a listener would copy
  // it; other cues (alert tones) are left out.
  std::vector<std::string> MorseSent() const;
};

class RecordingPrinter : public Printer {
 public:
  void PrintLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class FakeParallel : public ParallelPort {
 public:
  void Write(uint8_t v) override { value = v; }
  uint8_t Value() const override { return value; }
  uint8_t value = 0;
};

// Idle and Wait advance the fake clock instead of sleeping. Idle ends
// early, as the real hosts do, when a watched channel says when its next
// bytes come (a replay's next line).
class FakeHost : public Host {
 public:
  explicit FakeHost(FakeClock& clock) : clock_(clock) {}
  void Watch(const std::array<SerialChannel*, 5>* com) { com_ = com; }
  void Idle(double limit_s) override;
  void Wait(double seconds) override {
    if (on_wait) on_wait();
    clock_.Advance(seconds);
  }
  bool QuitRequested() const override { return quit; }
  bool quit = false;
  int idle_calls = 0;
  std::function<void()> on_wait;  // looks at the screen while the program waits
  std::function<void()> on_idle;  // looks at the station after each pass

 private:
  FakeClock& clock_;
  const std::array<SerialChannel*, 5>* com_ = nullptr;
};

// A complete fake platform with COM1..COM4 as FakeSerial.
struct FakePlatform {
  FakePlatform();
  FakeClock clock;
  FakeKeyboard keyboard;
  FakeMouse mouse;
  Screen screen;
  RecordingSpeaker speaker;
  RecordingPrinter printer;
  FakeParallel parallel;
  MemoryFiles files;
  FakeHost host{clock};
  FakeSerial com[5];
  Platform platform;
};

// A fresh station on a fake platform, tables created.
struct TestStation {
  TestStation();
  FakePlatform fake;
  WholeStation st{fake.platform};
  // What the notice field of the top row shows now.
  std::string Notice() const;
};

}  // namespace tavro::test
