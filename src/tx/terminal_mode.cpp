/*
 * Turns screen and keyboard into a plain terminal, on the TNC or on the device port. For the TNC,
 * setup commands go out first, then a polling loop passes bytes both ways until Escape, Alt-X, a
 * timeout or a quit request, and then the settings for normal running are sent back. The device
 * terminal needs no such setup, has no timeout and echoes the keys itself.
 */
#include "tx/terminal_mode.h"

#include "console/prompts.h"
#include "core/cw.h"
#include "core/ports.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "platform/input.h"
#include "tx/port_setup.h"

namespace tavro {

namespace {

const std::string kEscape = "\x1b";
const std::string kBackspace = "\b";

// Prints received bytes as a terminal would: CR or LF start a new line.
void PrintReceived(Screen& screen, const std::string& bytes, bool& suppress_backslash) {
  std::string text;
  for (char c : bytes) {
    // CR makes the line break and LF is dropped, so a CR LF pair ends one line, not two. Other
    // control bytes below 32 are dropped as well.
    if (c == '\r') {
      text += '\n';
    } else if (c == '\\' && suppress_backslash) {
      // Swallows one backslash after a Backspace key. The flag lives in the caller, so this still
      // works when the byte arrives in a later batch.
      suppress_backslash = false;
    } else if (c != '\n' && static_cast<unsigned char>(c) >= 32) {
      text += c;
    }
  }
  if (!text.empty()) screen.Print(text);
}

void EraseLastCharacter(Screen& screen) {
  int col = screen.CursorCol();
  // In column 1 nothing is erased, so the line above stays. Further right the cursor is set back
  // twice, because printing the blank moves it forward.
  if (col <= 1) return;
  screen.Locate(screen.CursorRow(), col - 1);
  screen.Print(" ");
  screen.Locate(screen.CursorRow(), col - 1);
}

std::string Drain(SerialChannel* channel) {
  int n = WaitingBytes(channel);
  return n > 0 ? channel->Read(n) : std::string();
}

void Suspend(Station& st, const std::string& first_line, bool connect) {
  // Ctrl-C brings the TNC to its command mode; in converse mode the settings below would be sent
  // out as text.
  WriteTnc(st, "\x03");
  TncPause(st, 0.1);
  Screen& screen = *st.platform.screen;
  screen.Cls();
  screen.SetColour(15);
  screen.Locate(1, 1);
  screen.Print(first_line + "\n");
  SendToTnc(st, "FLOW on");
  SendToTnc(st, "BK off");
  SendToTnc(st, "Echo ON");
  if (connect) {
    st.platform.host->Wait(0.2);
    SendToTnc(st, "K");
  }
  screen.SetColour(14);
  screen.Print("***  TAVRO is suspended.   Hit F8 to toggle HSP.   To restore   TAVRO, hit ESC  ***\n");
  screen.SetColour(7);
}

// Copies the TNC to the screen and keys to the TNC until Escape; true
// when the operator left with Alt-X.
bool TerminalLoop(Station& st, bool& gps_side) {
  Platform& p = st.platform;
  SerialChannel* tnc = TncChannel(st);
  double timeout = st.settings.HfBand ? 360 : 240;
  double last_key = p.clock->Monotonic();
  bool suppress_backslash = false;
  for (;;) {
    PrintReceived(*p.screen, Drain(tnc), suppress_backslash);
    std::string key = p.keyboard->Poll();
    if (key.empty()) {
      // The time runs from the last key, not from received text, so a busy channel does not keep
      // the terminal open. The monotonic clock does not jump at midnight.
      if (p.clock->Monotonic() - last_key > timeout || p.host->QuitRequested()) return false;
      p.host->Idle(0.25);
      continue;
    }
    last_key = p.clock->Monotonic();
    if (key == kEscape) return false;
    if (key == ExtendedKey(45)) return true;  // Alt-X
    if (key == ExtendedKey(66)) {             // F8
      gps_side = !gps_side;
      continue;
    }
    if (key == kBackspace) {
      EraseLastCharacter(*p.screen);
      suppress_backslash = true;
    }
    // Only one-byte keys go out, which holds back the remaining extended keys. Backspace falls
    // through to here, so the TNC receives it besides the erasing on the screen.
    if (key.size() == 1) WriteTnc(st, key);
  }
}

}  // namespace

void TerminalMode(Station& st, const std::string& kind, const std::string& first_line) {
  if (!st.settings.TncPresent && !st.settings.ModemMode) return;
  // The shared GPS/TNC port switch belongs to the GPS reader; until it is
  // there both sides of the port are the TNC.
  bool gps_side = kind == "G";
  // The first eight characters choose the setup. With any other first line the loop starts without
  // it, yet the restoring commands below still follow.
  if (Left(first_line, 8) == "*** CONN") {
    SendCw(st, "QRV");
    Suspend(st, first_line, true);
  } else if (Left(first_line, 8) == "Entering") {
    Suspend(st, first_line, false);
  }
  st.platform.host->Wait(0.01);
  // Discards the answers to the setup commands that have arrived by now, so they do not show up in
  // the terminal.
  Drain(TncChannel(st));
  bool alt_x = TerminalLoop(st, gps_side);
  // After Alt-X the TNC keeps its terminal settings. Otherwise CONV has to be the last command,
  // since the TNC takes what follows it as text.
  if (!alt_x) {
    WriteTnc(st, "\x03");
    TncPause(st, 0.1);
    SendToTnc(st, "Echo OFF");
    SendToTnc(st, "FLOW off");
    SendToTnc(st, "MCON off");
    SendToTnc(st, "D");
    SendToTnc(st, "CONV");
  }
}

void DeviceTerminal(Station& st) {
  Platform& p = st.platform;
  Screen& screen = *p.screen;
  if (st.settings.WxStationKind == 0 && !st.settings.GpsOnDevicePort && st.settings.DfUnitKind == 0) {
    ShowNotice(st, "COMM port not activated for that device...", 14);
    return;
  }
  SerialChannel* device = DeviceChannel(st);
  screen.Cls();
  screen.SetColour(14);
  screen.Locate(1, 1);
  screen.Print("[ ***  Hit ESC to return to TAVRO *** ]\n");
  screen.SetColour(7);
  bool unused = false;
  for (;;) {
    PrintReceived(screen, Drain(device), unused);
    std::string key = p.keyboard->Poll();
    if (key == kEscape || p.host->QuitRequested()) break;
    if (key.empty()) {
      p.host->Idle(0.25);
      continue;
    }
    // Without an open device port keys are dropped, but Escape was tested above and still leaves.
    if (key.size() != 1 || !device || !device->IsOpen()) continue;
    if (key == "\r") {
      // Enter goes out as CR LF, while the screen gets a single line break.
      device->Write("\r\n");
      screen.Print("\n");
    } else {
      device->Write(key);
      screen.Print(key);
    }
  }
  ShowNotice(st, "Enter next TAVRO command...", 14);
}

void TerminalCommand(Station& st) {
  std::string answer = UCase(Left(AskWithDefault(st, "GPS, WX, DF or TNC port", "T"), 1));
  // An empty answer means the TNC. G and D use the TNC terminal when that unit shares its port;
  // otherwise they, like any other letter, go to DeviceTerminal, which refuses when no device is
  // set.
  if (answer == "T" || answer.empty()) {
    TerminalMode(st, "T", "Entering CMD: mode...");
  } else if ((answer == "G" && st.settings.GpsViaTnc != 0) || (answer == "D" && st.settings.DfSinglePortMode)) {
    TerminalMode(st, answer, "Entering HSP: mode...");
  } else {
    DeviceTerminal(st);
  }
}

}  // namespace tavro
