/*
 * Turns a script text into keys with waits, and plays them in front of another keyboard.
 * ParseKeyScript walks the text once, adding up waits until a key takes them, and stops at the
 * first error. ScriptedKeyboard then gives out at most one key per Poll once that key is due, and
 * asks the inner keyboard otherwise. The first Poll starts the timing; before it, Pending and
 * SecondsUntilKey answer for the inner keyboard alone.
 */
#include "platform/scripted_keyboard.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace tavro {

namespace {

const std::map<std::string, int>& ExtendedNames() {
  static const std::map<std::string, int> kNames = {
      {"UP", 72},    {"DOWN", 80}, {"LEFT", 75}, {"RIGHT", 77},      {"PGUP", 73},
      {"PGDN", 81},  {"HOME", 71}, {"END", 79},  {"CTRL-PGUP", 132}, {"CTRL-PGDN", 118},
      {"F1", 59},    {"F2", 60},   {"F3", 61},   {"F4", 62},         {"F5", 63},
      {"F6", 64},    {"F7", 65},   {"F8", 66},   {"F9", 67},         {"F10", 68},
  };
  return kNames;
}

const std::map<std::string, std::string>& PlainNames() {
  static const std::map<std::string, std::string> kNames = {
      {"ENTER", "\r"}, {"ESC", "\x1b"}, {"TAB", "\t"}, {"SPACE", " "}, {"BKSP", "\b"},
  };
  return kNames;
}

// PC scan codes of Alt + letter.
int AltScan(char letter) {
  static const char kRow1[] = "QWERTYUIOP";  // 16..25
  static const char kRow2[] = "ASDFGHJKL";   // 30..38
  static const char kRow3[] = "ZXCVBNM";     // 44..50
  for (int i = 0; kRow1[i]; ++i) if (kRow1[i] == letter) return 16 + i;
  for (int i = 0; kRow2[i]; ++i) if (kRow2[i] == letter) return 30 + i;
  for (int i = 0; kRow3[i]; ++i) if (kRow3[i] == letter) return 44 + i;
  return 0;
}

bool ParseWait(const std::string& value, double* seconds) {
  if (value.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(value.c_str(), &end);
  // The number must use up the whole text, so "2x" fails. Writing !(v >= 0) rather than v < 0 also
  // turns away NaN.
  if (end == value.c_str() || *end != '\0' || !(v >= 0) || v > 86400) return false;
  *seconds = v;
  return true;
}

// One {NAME}: a key text, or a wait; false when the name is unknown.
bool ParseName(const std::string& raw, std::string* key, double* wait) {
  std::string name;
  for (char c : raw) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A wait leaves *key untouched; the caller tells it from a key by the text still being empty.
  if (name.rfind("WAIT:", 0) == 0) return ParseWait(name.substr(5), wait);
  if (auto p = PlainNames().find(name); p != PlainNames().end()) {
    *key = p->second;
    return true;
  }
  if (auto e = ExtendedNames().find(name); e != ExtendedNames().end()) {
    *key = ExtendedKey(e->second);
    return true;
  }
  // The length is tested first, so name[4] exists. ALT-S is at index 1 of the second row: 30 + 1 =
  // 31.
  if (name.size() == 5 && name.rfind("ALT-", 0) == 0 && AltScan(name[4])) {
    *key = ExtendedKey(AltScan(name[4]));
    return true;
  }
  // Gives the control character: CTRL-C becomes 'C' - 'A' + 1 = 3.
  if (name.size() == 6 && name.rfind("CTRL-", 0) == 0 && name[5] >= 'A' && name[5] <= 'Z') {
    *key = std::string(1, static_cast<char>(name[5] - 'A' + 1));
    return true;
  }
  return false;
}

}  // namespace

KeyScript ParseKeyScript(const std::string& text) {
  KeyScript script;
  double wait = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') continue;
    std::string key(1, c);
    if (c == '{') {
      size_t close = text.find('}', i + 1);
      if (close == std::string::npos) {
        script.error = "unclosed { at character " + std::to_string(i + 1);
        return script;
      }
      std::string name = text.substr(i + 1, close - i - 1);
      key.clear();
      double w = -1;
      if (!ParseName(name, &key, &w)) {
        script.error = "unknown key {" + name + "}";
        return script;
      }
      i = close;
      if (key.empty()) {
        // Waits in a row add up: {WAIT:1}{WAIT:0.5}A holds A back 1.5 seconds.
        wait += w;
        continue;
      }
    }
    script.keys.push_back(ScriptKey{key, wait});
    wait = 0;
  }
  // A trailing wait holds the end of the script (nothing follows it).
  return script;
}

ScriptedKeyboard::ScriptedKeyboard(Keyboard& inner, const Clock& clock, std::vector<ScriptKey> keys,
                                   double pace_s)
    : inner_(inner), clock_(clock), keys_(std::move(keys)), pace_s_(pace_s) {}

// Reads keys_[next_], so callers must check Finished() first.
double ScriptedKeyboard::DueTime() const { return last_ + pace_s_ + keys_[next_].wait_s; }

std::string ScriptedKeyboard::Poll() {
  if (!started_) {
    started_ = true;
    // Set back by one pace, so the first key is held only by its own wait.
    last_ = clock_.Monotonic() - pace_s_;
  }
  if (!Finished() && clock_.Monotonic() >= DueTime()) {
    // Counted from the actual delivery, not the due time: after a late Poll the following keys
    // keep their distance instead of coming in a bunch.
    last_ = clock_.Monotonic();
    return keys_[next_++].key;
  }
  return inner_.Poll();
}

bool ScriptedKeyboard::Pending() const {
  if (started_ && !Finished() && clock_.Monotonic() >= DueTime()) return true;
  return inner_.Pending();
}

double ScriptedKeyboard::SecondsUntilKey() const {
  double inner = inner_.SecondsUntilKey();
  if (!started_ || Finished()) return inner;
  double until = DueTime() - clock_.Monotonic();
  if (until < 0) until = 0;
  // A negative inner time never wins here; the script's own time is then the answer.
  return inner >= 0 && inner < until ? inner : until;
}

}  // namespace tavro
