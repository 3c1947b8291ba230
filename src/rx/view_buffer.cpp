/*
 * Keeps the last 13 received lines in a ring, lists them on the VIEW page and echoes lines as they
 * arrive. FileRecentPacket fills the ring in RxState and ShowRecentPackets reads it from a given
 * slot. That page also sets DisplayMode to "VIEW", which EchoLine tests to choose between a new
 * page row and the status row. The two status row functions share one body and differ only in
 * drawing at once or queueing.
 */
#include "rx/view_buffer.h"

#include <algorithm>
#include <string_view>

#include "console/prompts.h"
#include "console/queued_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/alert_line.h"
#include "map/map_state.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

constexpr int kEchoColour = 15;

bool HasControlCharacter(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32) return true;
  return false;
}

// Scrolls the text screen up one row and prints the text at column 2 of
// the row above the status row.
void ScrollViewRow(Station& st, const std::string& text) {
  Screen* screen = st.platform.screen;
  if (!screen) return;
  const int keep = screen->Colour();
  screen->Locate(screen->TextRows(), 1);
  screen->Print("\n");
  screen->SetColour(keep);
  WriteAt(st, st.core.TextRows - 1, 2, text, kEchoColour);
}

// With the GPS sharing the TNC port, a line is echoed only while the TNC
// side is switched in (DTR on).
bool TncSideActive(const Station& st) { return !st.settings.HspMode || st.rx.TncDtrOn; }

}  // namespace

void FileRecentPacket(Station& st, const std::string& line) {
  RxState& rx = st.rx;
  if (line.size() <= 2) return;
  // An index outside 0..12 restarts at slot 0. After the store RecentIndex names the slot filled
  // next, which is the oldest line once the ring has gone round.
  if (rx.RecentIndex < 0 || rx.RecentIndex > 12) rx.RecentIndex = 0;
  rx.RecentPackets[static_cast<size_t>(rx.RecentIndex)] = line;
  rx.RecentIndex = rx.RecentIndex >= 12 ? 0 : rx.RecentIndex + 1;
}

void ShowRecentPackets(Station& st, int start) {
  RxState& rx = st.rx;
  const std::string answer = AskWithDefault(st, "View PATHS or DATA", "");
  // Only the first letter counts, in either case; an empty answer means whole lines. The choice
  // acts on lines echoed from now on, while the listing below prints each line whole.
  rx.ViewShowsData = UCase(Left(Trim(answer), 1)) == "D" ? -1 : 0;
  st.core.DisplayMode = "VIEW";
  ClearForTextPage(st);
  WriteAt(st, st.core.TextRows - 1, 1, " *** LAST 12 packets in VIEW BUFFER:", kEchoColour);
  DrawAlertLine(st, 12);
  for (int k = 0; k < 13; ++k) {
    // Adding 13 keeps the slot in range for a negative start: -1 with k = 0 gives 12.
    const int slot = ((start % 13) + 13 + k) % 13;
    ScrollViewRow(st, Left(rx.RecentPackets[static_cast<size_t>(slot)], 79));
  }
}

namespace {

void StatusRowText(Station& st, int col, const std::string& text, bool queued) {
  // A page (VIEW included) owns the bottom rows while it shows.
  if (!st.platform.screen || st.core.Dozing || !MapShown(st) || st.core.HookedSlot >= 0 || st.map.BordersMode) return;
  const bool junk = st.settings.JunkFilter && HasControlCharacter(text);
  std::string_view shown = junk ? std::string_view("Embedded Ctrl-Chars.  Packet not displayed") : text;
  // Without the lower bound of 0, a column past 80 would turn into a huge length and leave the
  // text uncut.
  shown = shown.substr(0, static_cast<size_t>(std::max(80 - col, 0)));
  if (queued) {
    QueueStatusText(st, col, shown, kEchoColour);
  } else {
    ShowStatusText(st, col, shown, kEchoColour);
  }
}

}  // namespace

void ShowOnStatusRow(Station& st, int col, const std::string& text) { StatusRowText(st, col, text, false); }

void QueueOnStatusRow(Station& st, int col, const std::string& text) { StatusRowText(st, col, text, true); }

void EchoLine(Station& st, const std::string& line) {
  RxState& rx = st.rx;
  if (std::string_view(st.core.DisplayMode) == "VIEW") {
    const int colon = Instr(line, ":", 7);
    if (rx.ViewShowsData && colon > 0) {
      // The call's 9 columns and 70 from the colon on fill the same 79 columns as a whole line.
      ScrollViewRow(st, Left(line, 9) + Mid(line, colon, 70));
    } else {
      ScrollViewRow(st, Left(line, 79));
    }
  } else {
    // The data choice ends with the page: the first line echoed elsewhere drops it.
    rx.ViewShowsData = 0;
  }
  if (line.size() > 12 && TncSideActive(st)) QueueOnStatusRow(st, 6, line);
}

}  // namespace tavro
