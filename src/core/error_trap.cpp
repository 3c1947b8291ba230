/*
 * Runs an operation, turns what it throws into a numeric code and decides whether to retry it,
 * skip it or restart the main loop. RunTrapped lets the three control exceptions through, maps the
 * rest with ErrorCodeOf and passes the code to TrapError. That tries a start-up probe's fallback
 * first, then a mark in the status box, and leaves the remaining codes to GeneralBox, which never
 * returns but throws QuitProgram or RestartMainLoop.
 */
#include "core/error_trap.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/error.h"

namespace tavro {

namespace {

constexpr int kMarkRow = 1;
constexpr int kMarkCol = 61;
constexpr int kMarkWidth = 20;
constexpr int kBoxColour = 12;
constexpr int kResumeColour = 2;
constexpr int kBoxText = 15;
constexpr int kInternalError = 51;
constexpr int kSubscript = 9;
constexpr double kBoxWaitSeconds = 10;
constexpr double kWaitSlice = 0.1;

// A mark in the status box of the top line, filling the box so that no
// earlier text is left beside it; a long one runs on into the next row as
// printed text does.
void Mark(Station& st, const std::string& text) {
  Screen* s = st.platform.screen;
  if (!s) return;
  OnVisiblePage visible(st);
  const int keep = s->Colour();
  s->Locate(kMarkRow, kMarkCol);
  s->SetColour(14);
  s->Print(static_cast<int>(text.size()) < kMarkWidth ? Fit(text, kMarkWidth) : text);
  s->SetColour(keep);
}

// Answers a refused request only while a probe is active, by recording the next simpler setting:
// mode 9 falls back to 8, mode 8 to 2. True means the refusal is dealt with, and TrapError then
// skips the operation.
bool ApplyProbe(Station& st, int code) {
  CoreState& c = st.core;
  if (code != errc::kIllegalCall || c.ActiveProbe == kNoProbe) return false;
  switch (c.ActiveProbe) {
    case kProbeMode9: c.ScreenMode = 8; break;
    case kProbeMode8: c.ScreenMode = 2; break;
    case kProbeTextRows:
      c.TextRows = c.AltTextRows = 25;
      if (st.platform.screen) st.platform.screen->SetTextRows(25);
      // Adding 0.5 before the cast rounds to the nearest pixel: a scale of 1.25 gives 17.5, stored
      // as 18.
      c.RowHeight = static_cast<int>(14 * c.VerticalScale + 0.5);
      break;
    case kProbeSecondPage: c.TwoPages = 0; break;
    default: return false;
  }
  return true;
}

// Text of a box line: no line breaks inside it.
std::string BoxLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

void DrawErrorBox(Station& st, int code) {
  CoreState& c = st.core;
  WriteAt(st, kMarkRow + 1, 1, "***", kBoxText);
  if (Screen* s = st.platform.screen) s->Box(0, 11 * s->CellHeight(), Screen::kWidth - 1, 17 * s->CellHeight(), kBoxColour);
  int row = 13;
  // This branch uses one row, so the closing line lands on row 14; the other uses three and puts
  // it on row 16, still inside the box.
  if (code == errc::kOutOfMemory) {
    WriteAt(st, row++, 1, "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...", kBoxText);
  } else {
    WriteAt(st, row++, 1, BoxLine("A$:" + c.KeyIn), kBoxText);
    WriteAt(st, row++, 1, BoxLine("C$:" + st.core.PageAnswer), kBoxText);
    WriteAt(st, row++, 1, BoxLine("ES$" + c.TraceText), kBoxText);
    c.FixWaitingForVtg = 0;
  }
  WriteAt(st, row, 1, "ERROR" + Str(code) + " See TROUBLE.TXT.  Hit ENTER to resume or Q to Quit", kBoxText);
}

// Up to ten seconds for a key, sleeping in short slices.
std::string WaitForBoxKey(Station& st) {
  // An empty answer comes from the time-out, a quit request or a missing device. It is not Q, so
  // GeneralBox then resumes.
  Platform& p = st.platform;
  if (!p.keyboard || !p.host || !p.clock) return {};
  const double end = p.clock->Monotonic() + kBoxWaitSeconds;
  for (;;) {
    if (p.keyboard->Pending()) return p.keyboard->Poll();
    const double left = end - p.clock->Monotonic();
    if (left <= 0 || p.host->QuitRequested()) return {};
    p.host->Wait(std::min(kWaitSlice, left));
  }
}

void ShowResumed(Station& st) {
  CoreState& c = st.core;
  ++c.ErrorsResumed;
  if (Screen* s = st.platform.screen) s->Box(380, 12 * s->CellHeight(), 620, 16 * s->CellHeight(), kResumeColour);
  WriteAt(st, 14, 50, "Error #" + Str(c.ErrorsResumed) + " ignored and resumed", kBoxText);
}

[[noreturn]] void GeneralBox(Station& st, int code) {
  CoreState& c = st.core;
  {
    OnVisiblePage visible(st);
    DrawErrorBox(st, code);
    // Overwrites KeyIn, so it has to follow DrawErrorBox, which still shows the earlier text.
    c.KeyIn = UCase(WaitForBoxKey(st));
    ShowResumed(st);
  }
  if (c.KeyIn == "Q") throw QuitProgram{};
  c.LastError = 0;
  throw RestartMainLoop{};
}

}  // namespace

// Rethrowing is how the type behind the pointer is found. A container asked to grow past its limit
// counts as out of memory, like a failed allocation.
int ErrorCodeOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const PlatformError& e) {
    return e.code();
  } catch (const std::bad_alloc&) {
    return errc::kOutOfMemory;
  } catch (const std::length_error&) {
    return errc::kOutOfMemory;
  } catch (const std::out_of_range&) {
    return kSubscript;
  } catch (...) {
    return kInternalError;
  }
}

bool TrapError(Station& st, int code) {
  // Comes before LastError is set, so a refused probe leaves no error behind.
  if (ApplyProbe(st, code)) return false;
  CoreState& c = st.core;
  c.LastError = code;
  switch (code) {
    case errc::kDeviceIo: Mark(st, "I/O-glitch-"); return true;
    case errc::kReceiveOverflow:
      if (!st.settings.GpsOnDevicePort) Mark(st, "Comm-buffer-overflow");
      if (c.TraceText == "TNCcomms") c.TraceText.clear();
      return false;
    default: break;
  }
  // Device I/O and receive overflow have returned by now and stay silent; the codes from here on
  // sound the cue, even a read past the end, which gets no mark.
  SendCw(st, "EH");
  switch (code) {
    case 24: case 25: case 26: case 27: Mark(st, "*DEVICE FAULT* "); return false;
    case errc::kFileNotFound: Mark(st, c.FileName + "NotFnd"); return false;
    case errc::kBadChannel: Mark(st, c.FileName + "-Bad #"); return false;
    case errc::kBadFileName: Mark(st, c.FileName + "BadNme"); return false;
    case errc::kReadPastEnd: return false;
    case errc::kSyntax: Mark(st, "SYNTAX-error"); break;
    case errc::kPathNotFound: Mark(st, "ERROR! Check your TAVRO SUBDIRECTORIES"); return false;
    default: break;
  }
  GeneralBox(st, code);
}

bool RunTrapped(Station& st, const std::function<void()>& op) {
  for (int io_retries = 0;;) {
    int code = 0;
    try {
      op();
      // LastError is not cleared here: after a retry that worked it still holds the I/O code, so
      // callers must go by the return value.
      return true;
    } catch (const RestartMainLoop&) {
      // Without these handlers the catch-all below would turn a restart or quit into an internal
      // error and open the box.
      throw;
    } catch (const QuitProgram&) {
      throw;
    } catch (const EndOfRun&) {
      throw;
    } catch (...) {
      code = ErrorCodeOf(std::current_exception());
    }
    // With a limit of 5, the first five I/O errors go to TrapError, which asks for another run,
    // and the sixth opens the box. Each retry runs op again from its start.
    if (code == errc::kDeviceIo && ++io_retries > kMaxIoRetries) {
      st.core.LastError = code;
      GeneralBox(st, code);
    }
    if (!TrapError(st, code)) return false;
  }
}

}  // namespace tavro
