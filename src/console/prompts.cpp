#include "console/prompts.h"

#include <algorithm>

#include "console/console_state.h"
#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"

namespace tavro {

namespace {

constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kBackspace = 8;
constexpr size_t kLongestLine = 255;

// A weather station keeps talking while a prompt waits; its bytes are
// dropped so the port does not overflow.
void DropWeatherBytes(Station& st) {
  if (st.settings.WxStationKind == 0) return;
  int port = IVal(Mid(st.settings.DevicePortName, 4, 1));
  if (port < 1 || port > 4 || !st.platform.com[port]) return;
  SerialChannel& ch = *st.platform.com[port];
  if (!ch.IsOpen()) return;
  int n = ch.BytesWaiting();
  if (n > 0) ch.Read(n);
}

double SleepLimit(const Station& st, double left) {
  double next = st.platform.keyboard->SecondsUntilKey();
  double limit = left;
  if (next >= 0) limit = std::min(limit, next);
  return std::max(limit, 0.0);
}

// Reads a line with echo at (row, col); Enter ends it, Esc empties it.
std::string ReadLine(Station& st, int row, int col) {
  std::string line;
  for (;;) {
    std::string k = WaitForKey(st, st.console.MenuTimeoutSeconds);
    if (k.empty() || k[0] == kEnter) return line;
    if (k[0] == kEscape) return "";
    if (k.size() > 1) continue;
    if (k[0] == kBackspace) {
      if (!line.empty()) line.pop_back();
    } else if (static_cast<unsigned char>(k[0]) >= 32 && line.size() < kLongestLine) {
      line += k;
    }
    // The echo is cut at the right edge; what is typed past it still counts
    // (a long prompt leaves no room on the row).
    WriteAt(st, row, col, line + "_ ", 15);
  }
}

}  // namespace

std::string WaitForKey(Station& st, double timeout_s) {
  Platform& p = st.platform;
  if (!p.keyboard) return "";
  double start = p.clock->Monotonic();
  for (;;) {
    std::string k = p.keyboard->Poll();
    if (!k.empty()) return k;
    if (p.host->QuitRequested()) return "";
    double left = timeout_s - (p.clock->Monotonic() - start);
    // A rounding rest of the wait would never pass on a clock that moves
    // only by the waits: it counts as over.
    if (left <= 1e-6) return "";
    DropWeatherBytes(st);
    p.host->Idle(SleepLimit(st, left));
  }
}

std::string AskMenu(Station& st, const std::string& menu) {
  int row = st.core.TextRows;
  std::string text = menu == "H" ? "Hit any key to continue..." : menu;
  ShowFramedRow(st, row, " " + text + " ? _", 14);
  st.console.OpenMenu = text;
  std::string k = WaitForKey(st, st.console.MenuTimeoutSeconds);
  st.console.OpenMenu.clear();
  std::string answer = (k.empty() || k == std::string(1, kEnter)) ? "" : UCase(k);
  st.core.LastKey = answer;
  ClearRow(st, row);
  return answer;
}

std::string AskWithDefault(Station& st, const std::string& prompt, const std::string& fallback,
                           bool allow_n) {
  int row = st.core.TextRows - 2;
  std::string text = " " + prompt + " [" + fallback + "]" + (allow_n ? " or N? " : " ");
  ShowFramedRow(st, row, text, 14);
  st.console.OpenPrompt = prompt;
  std::string typed = ReadLine(st, row, static_cast<int>(text.size()) + 1);
  st.console.OpenPrompt.clear();
  ClearRow(st, row);
  st.console.PromptText = typed;
  std::string answer = UCase(typed);
  if (answer.empty()) return fallback;
  if (allow_n && answer == "N") return "";
  return answer;
}

void AskNumber(Station& st, double& value, const std::string& prompt) {
  AskWithDefault(st, prompt, Str(value));
  if (!Trim(st.console.PromptText).empty()) value = Val(st.console.PromptText);
}

void AskNumber(Station& st, int& value, const std::string& prompt) {
  double v = value;
  AskNumber(st, v, prompt);
  value = TruncToInt(v);
}

}  // namespace tavro
