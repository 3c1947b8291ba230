/*
 * Puts the clock, the time left to the next reports and the mode in force on the map's top rows,
 * and does two jobs tied to the same tick: sending a queued reply and checking for a digipeat.
 * ShowTransmitStatus runs these steps in a fixed order and does nothing unless the map is shown.
 * LastTncSendTime, which TransmitPacket sets, is the mark CheckDigipeat times itself by.
 */
#include "tx/transmit_display.h"

#include <optional>

#include <cmath>

#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_frame.h"
#include "rx/rx_state.h"
#include "tx/link_state.h"
#include "tx/transmit_packet.h"
#include "tx/tx_state.h"

namespace tavro {

// The fraction is dropped first, so a time less than a second overdue still reads as 0, not "--".
// With 185 s left the result is "3m"; from 600 s on one character stands for a ten-minute band,
// and the last one covers 3000 s and more.
std::string Countdown(double due, double now) {
  const double t = std::trunc(due - now);
  if (t < 0) return "--";
  if (t < 60) return Fit(NumText(t), 2);
  if (t < 600) return Right(NumText(std::floor(t / 60)), 1) + "m";
  if (t < 1200) return "'";
  if (t < 1800) return "\"";
  if (t < 2400) return "\xF0";
  if (t < 3000) return "f";
  return "\xAF";
}

std::string TransmitCountdowns(const Station& st, std::optional<double> messages_due) {
  const TxState& tx = st.tx;
  const double now = st.core.Now;
  // A demo station never transmits, and says so.
  const bool on = st.settings.TransmitEnabled && !tx.NeverTransmit;
  // Both words are five characters long; ShowCountdowns relies on it when it cuts the text at
  // column 6.
  std::string text = on ? "ToGo:" : "OFF! ";
  text += "S" + Countdown(tx.StatusDueTime, now) + " P" + Countdown(tx.PositionDueTime, now);
  if (tx.ObjectsPending) text += " O" + Countdown(tx.NextObjectTime, now);
  if (messages_due) text += " M" + Countdown(*messages_due, now);
  return text;
}

namespace {

void ShowCountdowns(Station& st, std::optional<double> messages_due) {
  const std::string text = TransmitCountdowns(st, messages_due);
  WriteAt(st, 1, 61, Left(text, 5), Left(text, 5) == "ToGo:" ? 12 : 13);
  // Four two-character countdowns, as in "S42 P7  O3m M--", fill the 15 columns exactly; a shorter
  // text is padded, which wipes the rest of a longer one.
  WriteAt(st, 1, 66, Fit(Mid(text, 6), 15), 15);
}

void ShowClock(Station& st) { WriteAt(st, 1, 55, ClockText(st), 7); }

void SendPendingReply(Station& st) {
  if (st.tx.PendingPacketFlag <= 0) return;
  TransmitPacket(st, kSingleTx, st.tx.PendingPacketText);
  // Cleared whether or not TransmitPacket let the packet out, so a refused reply is dropped, not
  // tried again on the next tick.
  st.tx.PendingPacketFlag = 0;
}

// The row is cleared first: what an earlier notice left there would show
// after the box's text.
void ShowPromptBox(Station& st, const std::string& text) {
  if (!st.platform.screen) return;
  const int row = st.core.TextRows - 1;
  ClearRow(st, row);
  WriteAt(st, row, 1, text, 15);
  st.platform.screen->Box(0, TextRowTop(st, row) - 1, static_cast<int>(text.size()) * 8 + 1,
                          TextRowBottom(st, row) + 1, 12);
}

// Once per transmission: was the own packet heard back from a digipeater?
// Only a radio link has digipeaters; an APRS-IS server never repeats one.
void CheckDigipeat(Station& st) {
  TxState& tx = st.tx;
  const double now = st.core.Now;
  if (now - tx.LastTncSendTime <= 13 || !TransmitAllowed(st) || !TncReachesRadio(st)) return;
  if (tx.TncPathSet.size() < 8 || Mid(tx.TncPathSet, 6, 4) == "GATE") return;
  // A mark in the future keeps the first test above from passing on the next ticks, until a new
  // packet sets the mark back. A packet sent at 1000 is checked at about 1014, and the mark
  // becomes 4614.
  tx.LastTncSendTime = now + 3600;
  if (now - st.rx.OwnHeardTime > 23 && !st.settings.MeteorScatterMode)
    ShowPromptBox(st, " TAVRO did not see a DIGIpeat of your last packet...  ");
}

std::string PrintModeEntries(int mode) {
  static const char* kEntries[] = {" Blns", ",Msgs", ",Obj", ",Sta", ",Trf", ",Wx", ",Pos"};
  std::string text;
  // Bit 0 is the first entry: mode 5 gives " Blns,Obj".
  for (int bit = 0; bit < 7; ++bit)
    if (mode & (1 << bit)) text += kEntries[bit];
  return text;
}

}  // namespace

std::string ClockText(const Station& st) {
  const std::string hhmm = Fit(Left(st.platform.clock->Time(), 5), 5);
  return st.settings.ClockIsUtc ? hhmm + "z" : " " + hhmm;
}

std::string ModeLineText(const Station& st) {
  const Settings& s = st.settings;
  const TxState& tx = st.tx;
  if (s.MeteorScatterMode) {
    return "MScat Sectr" + Str(tx.MsSector) + Str(tx.MsDutyCycle) + "% Secs " + Right(st.platform.clock->Time(), 2);
  }
  // Each later test overwrites the earlier ones, so the order is the priority: the alternate net
  // address wins over everything above it.
  std::string mode = s.PrintMode ? PrintModeEntries(s.PrintMode) : "";
  if (st.rx.VicinityOff) mode = "VcntyOFF";
  if (s.MidnightSave) mode = "DAILY-SV";
  if (st.settings.SpecialMode) mode = "SPECIAL";
  if (st.settings.WaypointsFilter) mode = "WayPTs off";
  if (tx.ZipLanMode) mode = "ZipLan";
  if (!st.rx.MasterRelayTag.empty()) mode = "MASTER";
  if (s.SpaceMode) mode = st.rx.DigipeatSuccess ? "SUCCESS" : "SPACE";
  if (s.AutoSpaceMode && !st.rx.DigipeatSuccess) mode = "AUTO!";
  if (tx.GridFormat != 0) mode = "GS=" + tx.GridSquare;
  if (!st.settings.AltNetAddress.empty()) mode = st.settings.AltNetAddress;
  if (mode.empty()) return "";
  return (s.PrintMode ? "PRINT" : " Mode is set to  ") + mode;
}

void ShowModeLine(Station& st) {
  const std::string text = ModeLineText(st);
  if (!text.empty() && MapShown(st)) WriteAt(st, 2, 54, text, 14);
}

void ShowTransmitStatus(Station& st, std::optional<double> messages_due) {
  if (!MapShown(st)) return;
  ShowClock(st);
  ShowZoneTime(st);  // the hour changes under a cursor that stays
  if (st.settings.TncPresent) {
    ShowCountdowns(st, messages_due);
    SendPendingReply(st);
  }
  // Runs after the queued reply: a reply just sent renews LastTncSendTime, and the check then
  // waits for that packet.
  if (st.settings.TncPresent) CheckDigipeat(st);
  ShowModeLine(st);
}

}  // namespace tavro
