/*
 * Draws the bulletin list and the telemetry table as text pages. Telemetry starts from default or
 * satellite texts, lets parameter messages change them, splits them into column names, units and
 * widths, and then lays header and rows out by that one definition. Rows come from the monitor
 * lines, newest first, and drawing a satellite row also updates its side's record in the message
 * state.
 */
#include "ui/message_pages.h"

#include <algorithm>

#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "msg/msg_state.h"
#include "msg/telemetry.h"
#include "ui/list_pages.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

// Blank lines between bulletins of different ids while the page has room.
bool RoomForSpacing(const Station& st, int rows_used) { return st.core.TextRows == 43 || rows_used < 22; }

// The side of the newest satellite report, ' ' when none was heard.
char NewestSatelliteSide(const Station& st) {
  for (int i = st.table.MonitorCount; i >= 1; --i) {
    const char side = SatelliteSide(st, st.table.MonitorLines[At(i)]);
    if (side != ' ') return side;
  }
  return ' ';
}

// Columns begin at 17 because each data row opens with a 16-column field for call, serial and
// time. A width of 4 puts four dashes at column 17 and the next heading at 22; the extra column is
// the gap.
void TelemetryHeader(Station& st, const TelemetryDefinition& d) {
  WriteAt(st, 2, 3, " APRS TELEMETRY FOR " + d.title, 15);
  WriteAt(st, 4, 1, "CALL   SER TIME ", 14);
  WriteAt(st, 6, 1, "------ --- ----", 14);
  int col = 17;
  for (size_t n = 0; n < 13 && col <= 80; ++n) {
    const int w = d.widths[n];
    WriteAt(st, 4, col, Left(d.names[n], w + 1), 14);
    WriteAt(st, 5, col, Left(d.units[n], w + 1), 14);
    WriteAt(st, 6, col, Repeat(w, '-'), 14);
    col += w + 1;
  }
}

void TelemetryFrame(Station& st) {
  Screen& s = *st.platform.screen;
  s.Line(0, TextRowBottom(st, 3), Screen::kWidth - 1, TextRowBottom(st, 3), 10);
  s.Line(0, TextRowBottom(st, 6), Screen::kWidth - 1, TextRowBottom(st, 6), 5);
}

// Keeps the satellite's last report of each side.
void NoteSatelliteReport(Station& st, const std::string& row, char side) {
  // Side 'B' uses entry 1, the other side entry 0. Columns 1 to 9, 11 to 22 and 44 to 58 are
  // joined without separators.
  std::string& record = st.msg.SatelliteRecord[side == 'B' ? 1 : 0];
  record = Left(row, 9) + Mid(row, 11, 12) + Mid(row, 44, 15);
}

std::string RowCall(const std::string& row, char side, bool satellite) {
  if (satellite && side != ' ') return std::string("QVSAT") + side;
  return RTrim(Left(row, 9));
}

void TelemetryRows(Station& st, const TelemetryDefinition& d, bool satellite) {
  int shown = 0;
  int row = 7;
  for (int i = st.table.MonitorCount; i >= 1 && shown < PageRows(st); --i) {
    const std::string& m = st.table.MonitorLines[At(i)];
    if (!IsTelemetryRow(m)) continue;
    const char side = SatelliteSide(st, m);
    if (satellite && side == ' ') continue;
    if (side != ' ') NoteSatelliteReport(st, m, side);
    // Padding on the left and keeping six characters aligns calls to the right: "N0CALL-12" shows
    // as "ALL-12". A satellite name with its side letter fills the six exactly.
    const std::string call = Right(Space(6) + RowCall(m, side, satellite), 6);
    const std::string text = call + " " + Mid(m, 20, 3) + " " + Mid(m, 13, 4);
    WriteAt(st, row++, 1, Fit(text, 16) + TelemetryValues(d, m, satellite && side == 'B'), 15);
    ++shown;
  }
}

}  // namespace

void ShowBulletinsPage(Station& st) {
  const std::string& groups = st.settings.BulletinGroups;
  OpenPage(st, "BLTN", 5, 13, groups.empty() ? " BULLETINS OF GENERAL INTEREST  " : "BULLETINS ONLY TO " + groups);
  WriteAt(st, 2, 47, " alt-E to ERASE ", 15);
  const MsgState& m = st.msg;
  int row = 4;
  for (int i = 1; i <= m.BulletinCount && row <= st.core.TextRows - 3; ++i) {
    const std::string& b = m.BulletinLines[At(i)];
    const bool new_id = i > 1 && Left(b, 4) != Left(m.BulletinLines[At(i - 1)], 4);
    // The sum is the rows already used plus the bulletins still to come after this one. At row 6
    // with bulletin 3 of 10 it is 2 + 7 = 9, so a blank row fits; near 22 spacing stops so that
    // text is not pushed off the page.
    if (new_id && RoomForSpacing(st, row - 4 + m.BulletinCount - i)) ++row;
    WriteAt(st, row++, 1, Left(b, 80), 15);
  }
  st.msg.NewBulletinFlag = 0;
  ShowFramedRow(st, st.core.TextRows - 2, "To exclude all BLTN groups except selected ones, use INPUT-MY-BLNgrps ", 13);
}

void ShowTelemetry(Station& st, int variant) {
  // A redraw request does nothing unless telemetry is on the screen, so it cannot replace another
  // page. It reuses the stored variant, which only a nonzero request changes.
  if (variant == 0 && st.core.DisplayMode != "TLM") return;
  if (variant != 0) st.msg.TelemetryVariant = variant;
  const bool satellite = st.msg.TelemetryVariant == 2;
  const char side = NewestSatelliteSide(st);
  TelemetryTexts texts = satellite && side != ' ' ? SatelliteTelemetryTexts() : TelemetryTexts{};
  // Parameter messages are applied before the split, since the header and the rows both read the
  // finished definition.
  ApplyParameterMessages(st, texts);
  TelemetryDefinition d = SplitTelemetry(texts);
  if (satellite && side != ' ') d.title += side;
  ShowTextPage(st);
  st.core.DisplayMode = "TLM";
  TelemetryFrame(st);
  TelemetryHeader(st, d);
  TelemetryRows(st, d, satellite);
  PageFooter(st, 0);
}

}  // namespace tavro
