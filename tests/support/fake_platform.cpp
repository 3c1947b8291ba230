/*
 * Implements the fakes whose behaviour needs more than a line, and wires them into one Platform.
 * Time moves only through FakeClock::Advance, which the host calls in place of sleeping, so a
 * program loop that idles is what carries a test forward. Files live in maps under normalised
 * keys, with the spelling of each name kept beside them. The speaker records cues and can turn the
 * Morse ones back into text, and TestStation reads the notice back from the software screen.
 */
#include "support/fake_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/cw.h"
#include "core/text.h"

namespace tavro::test {

namespace {
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year through the second test, while 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[(month - 1) % 12];
}
}  // namespace

double FakeClock::Now() const { return seconds_; }

std::string FakeClock::Date() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month_, day_, year_);
  return buf;
}

std::string FakeClock::Time() const {
  int s = static_cast<int>(seconds_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

// Takes the layouts that Date and Time give, "12-23-2026" and "12:00:00". An empty part leaves
// that half as it was, and elapsed_ is untouched, so Monotonic never jumps.
void FakeClock::Set(const std::string& date, const std::string& time) {
  if (!date.empty()) {
    month_ = IVal(Mid(date, 1, 2));
    day_ = IVal(Mid(date, 4, 2));
    year_ = IVal(Mid(date, 7, 4));
  }
  if (!time.empty()) seconds_ = IVal(Mid(time, 1, 2)) * 3600 + IVal(Mid(time, 4, 2)) * 60 + Val(Mid(time, 7, 2));
}

void FakeClock::SetLocal(int year, int month, int day, double seconds) {
  year_ = year, month_ = month, day_ = day, seconds_ = seconds;
}

void FakeClock::Advance(double seconds) {
  elapsed_ += seconds;
  seconds_ += seconds;
  // 20 s added at 23:59:50 makes 86410, which becomes 10 s into the next day; the loop carries
  // longer steps over several days, months and years.
  while (seconds_ >= 86400) {
    seconds_ -= 86400;
    if (++day_ > DaysInMonth(year_, month_)) {
      day_ = 1;
      if (++month_ > 12) month_ = 1, ++year_;
    }
  }
}

std::string FakeKeyboard::Poll() {
  if (keys_.empty()) return {};
  std::string k = keys_.front();
  keys_.pop_front();
  return k;
}

void FakeKeyboard::Type(const std::string& text) {
  for (char c : text) keys_.emplace_back(1, c);
}

void FakeSerial::Open(const SerialSettings& s) {
  // Thrown before any change, so a refused port keeps its earlier settings and state.
  if (fail_open) throw PlatformError(errc::kDeviceIo, describe + ": refused");
  settings = s;
  open_ = true;
}

std::string FakeSerial::Read(int max) {
  // A negative max is raised to 0 first, since as a size_t it would become huge and take
  // everything.
  size_t n = std::min(input_.size(), static_cast<size_t>(std::max(max, 0)));
  std::string out = input_.substr(0, n);
  input_.erase(0, n);
  return out;
}

// Slashes are unified before the leading "./" is dropped, so ".\maps\foo.map" also becomes
// "MAPS/FOO.MAP".
std::string MemoryFiles::Key(std::string_view path) {
  std::string k = UCase(path);
  std::replace(k.begin(), k.end(), '\\', '/');
  while (k.rfind("./", 0) == 0) k.erase(0, 2);
  return k;
}

namespace {
std::string Folder(const std::string& key) {
  size_t slash = key.rfind('/');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}
}  // namespace

std::string MemoryFiles::Read(std::string_view path) {
  std::string k = Key(path);
  auto it = files.find(k);
  if (it != files.end()) return it->second;
  // Tells a missing folder from a missing file: "MAPS/FOO.MAP" gives kPathNotFound while MAPS is
  // not in dirs, and kFileNotFound once it is.
  std::string folder = Folder(k);
  if (!folder.empty() && std::find(dirs.begin(), dirs.end(), folder) == dirs.end())
    throw PlatformError(errc::kPathNotFound, std::string(path));
  throw PlatformError(errc::kFileNotFound, std::string(path));
}

void MemoryFiles::Write(std::string_view path, std::string_view data) {
  std::string k = Key(path);
  std::string folder = Folder(k);
  if (!folder.empty() && std::find(dirs.begin(), dirs.end(), folder) == dirs.end())
    throw PlatformError(errc::kPathNotFound, std::string(path));
  files[k] = std::string(data);
  // The first spelling stays through later writes, until Remove forgets it.
  if (!names.count(k)) names[k] = std::string(path);
}

void MemoryFiles::Append(std::string_view path, std::string_view data) {
  std::string k = Key(path);
  // Creating through Write applies its folder check and records the name.
  if (!files.count(k)) Write(path, "");
  files[k] += data;
}

bool MemoryFiles::Exists(std::string_view path) { return files.count(Key(path)) > 0; }

std::vector<std::string> MemoryFiles::List(std::string_view pattern) {
  std::string pk = Key(pattern);
  std::string folder = Folder(pk);
  std::string leaf = folder.empty() ? pk : pk.substr(folder.size() + 1);
  std::vector<std::string> out;
  for (const auto& [k, data] : files) {
    // Lists direct children only; files in deeper folders have another Folder.
    if (Folder(k) != folder) continue;
    std::string name = folder.empty() ? k : k.substr(folder.size() + 1);
    if (MatchesPattern(name, leaf)) {
      std::string stored = names[k];
      size_t cut = stored.find_last_of("/\\");
      out.push_back(cut == std::string::npos ? stored : stored.substr(cut + 1));
    }
  }
  return out;
}

void MemoryFiles::Remove(std::string_view path) {
  std::string k = Key(path);
  if (!files.erase(k)) throw PlatformError(errc::kFileNotFound, std::string(path));
  names.erase(k);
}

void MemoryFiles::Rename(std::string_view from, std::string_view to) {
  // Reading first makes a missing source throw before anything changes.
  std::string data = Read(from);
  Remove(from);
  Write(to, data);
}

void MemoryFiles::MakeDir(std::string_view path) {
  std::string k = Key(path);
  while (!k.empty() && k.back() == '/') k.pop_back();
  if (std::find(dirs.begin(), dirs.end(), k) == dirs.end()) dirs.push_back(k);
}

void RecordingSpeaker::PlayCue(const std::vector<ToneStep>& cue) {
  for (const ToneStep& step : cue) tones.emplace_back(step.hz, step.ticks);
  ++cues;
  cue_list.push_back(cue);
}

namespace {

constexpr double kMorseHz = 800;
constexpr double kSilentHz = 20000;

// A cue of the Morse sender: its keyed tone and silences only.
bool IsMorse(const std::vector<ToneStep>& cue) {
  for (const ToneStep& s : cue)
    if (s.hz != kMorseHz && s.hz != kSilentHz) return false;
  // An empty cue passes the loop but is not Morse.
  return !cue.empty();
}

// Dots last one unit, dashes three; a unit of silence follows each element,
// three more end a character and twelve more a word.
std::string CopyMorse(const std::vector<ToneStep>& cue) {
  // The shortest silence is the gap after an element, so it gives the unit at whatever speed the
  // cue was sent.
  double unit = 0;
  for (const ToneStep& s : cue)
    if (s.hz == kSilentHz && (unit == 0 || s.ticks < unit)) unit = s.ticks;
  std::string text, code;
  double silence = 0;
  auto end_char = [&] {
    if (code.empty()) return;
    // Looks the code up backwards by trying each character; a code that matches none adds nothing
    // to the text.
    for (char c = ' '; c <= 'Z'; ++c)
      if (!MorseCode(c).empty() && MorseCode(c) == code) text += c;
    code.clear();
  };
  for (const ToneStep& s : cue) {
    if (s.hz == kSilentHz) {
      silence += s.ticks;
      continue;
    }
    // Silences add up until the next tone: 1 unit inside a character, 1 + 3 = 4 after one, 4 + 12
    // = 16 after a word. The limits of 2 and 8 lie between these.
    if (silence > 2 * unit) end_char();
    if (silence > 8 * unit) text += ' ';
    silence = 0;
    code += s.ticks < 2 * unit ? '.' : '-';
  }
  // No tone follows the last character to close it.
  end_char();
  return text;
}

}  // namespace

std::vector<std::string> RecordingSpeaker::MorseSent() const {
  std::vector<std::string> out;
  for (const auto& cue : cue_list)
    if (IsMorse(cue)) out.push_back(CopyMorse(cue));
  return out;
}

void FakeHost::Idle(double limit_s) {
  ++idle_calls;
  // Runs before the channels are asked, so what the hook feeds or changes counts in this pass.
  if (on_idle) on_idle();
  if (com_) {
    for (SerialChannel* channel : *com_) {
      if (!channel || !channel->IsOpen()) continue;
      const double until = channel->SecondsUntilData();
      // The nearest coming data wins: with a limit of 1 s and a line due in 0.25 s, the clock
      // moves 0.25 s. Zero or less does not shorten the wait.
      if (until > 0 && until < limit_s) limit_s = until;
    }
  }
  if (limit_s > 0) clock_.Advance(limit_s);
}

FakePlatform::FakePlatform() {
  platform.screen = &screen;
  platform.keyboard = &keyboard;
  platform.mouse = &mouse;
  platform.clock = &clock;
  platform.speaker = &speaker;
  platform.printer = &printer;
  platform.parallel = &parallel;
  platform.files = &files;
  platform.host = &host;
  // Indexes are COM numbers, so slot 0 is not wired.
  for (int i = 1; i <= 4; ++i) platform.com[static_cast<size_t>(i)] = &com[i];
  // The host watches the array itself, so a channel put into a slot later is seen as well.
  host.Watch(&platform.com);
}

TestStation::TestStation() { st.table.Create(); }

// A long notice wraps onto the rows below in the field's columns; its rows
// are joined again at the blanks where it was cut.
std::string TestStation::Notice() const {
  // Trimming drops each row's padding, and a single blank takes its place at the join.
  std::string text = RTrim(fake.screen.TextAt(1, 12, 43));
  for (int r = 2; r <= st.core.NoticeRows; ++r) text += " " + RTrim(fake.screen.TextAt(r, 12, 43));
  return text;
}

}  // namespace tavro::test
