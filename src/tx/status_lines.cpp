/*
 * Builds two rows of short fields from the settings and the transmit, receive and map state, and
 * paints them near the bottom of the screen. Several conditions often share one field, so the
 * order of the tests decides which of them the operator sees. A full redraw writes the
 * configuration row, lays the link state over its first field in a colour of its own, then writes
 * the control row. Building the control row can also change a setting, so it is more than
 * formatting.
 */
#include "tx/status_lines.h"

#include "console/screen_rows.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "rx/rx_state.h"
#include "tx/link_state.h"
#include "tx/tx_state.h"

namespace tavro {

namespace {


// The first field shows the TNC link's state while it is a network link.
std::string DfField(Station& st) {
  // Modes 55 and 66 claim the field before the link is asked. LinkFieldFree tests the same two
  // values; if they differed, ShowStatusLines would paint the link text over the DF mark.
  if (st.settings.DfSinglePortMode == 55) return " DFS ";
  if (st.settings.DfSinglePortMode == 66) return " DFj ";
  const std::string link = LinkFieldText(st);
  return link.empty() ? Space(5) : link;
}

// The first field is the link's unless a DF unit on the DSR line uses it.
bool LinkFieldFree(const Station& st) {
  return st.settings.DfSinglePortMode != 55 && st.settings.DfSinglePortMode != 66;
}

// Each text is six columns wide, like those DeviceField puts in its place. A new one has to keep
// that width or the fields to its right shift.
std::string TncTypeField(const Station& st) {
  double t = st.settings.TncType;
  if (t == -1) return "| AEA ";
  if (t == 3) return "| KAN ";
  if (t == 4) return "|THD7 ";
  if (t == 5) return "|D700 ";
  if (t == 8 || t == 9) return "| PAC ";
  return "| TNC ";
}

// The last applicable condition names the slot.
std::string DeviceField(const Station& st) {
  const Settings& s = st.settings;
  std::string f = TncTypeField(st);
  if (s.WxStationKind != 0) f = "| wx  ";
  // Has to follow the general test, because a kind of -4 meets both: it is first set to wx, then
  // to dvs.
  if (s.WxStationKind < -3) f = "| dvs ";
  if (s.DfUnitKind != 0) f = "| DF  ";
  if (st.settings.GpsViaTnc != 0 && st.settings.GpsViaTnc != 99) f = "| spm ";
  if (st.settings.GpsViaTnc == 99) f = "| my$ ";
  if (s.HspMode) f = "| hsp ";
  if (s.GpsOnDevicePort) f = "| gps ";
  if (st.settings.GpsStreets) f = "|strts";
  if (st.tx.NmeaOutMode) f = "|G-OUT";
  if (s.GpsOutAll) f = "|G-ALL";
  if (s.ModemMode) f = "|MODEM";
  // Stands last, so OFF hides whatever a device or mode put in the slot before.
  if (s.GpsOff) f = "| OFF ";
  return f;
}

std::string SpeedField(const Station& st) {
  // Baud rate and time zone are what shows when none of the conditions below holds. Among those
  // the last one wins, so LOCKED hides REDRAW.
  std::string f = "|" + Str(st.settings.TncBaud) + Str(st.settings.TimeZone) + (st.settings.DstFlag ? "D" : " ");
  if (st.settings.ScreenSaverEnabled) f = "| SCRNSVR";
  if (st.settings.GroundElevation > 0) f = "| AGL=" + Str(st.settings.GroundElevation);
  if (st.settings.RedrawEnabled) f = "| REDRAW";
  if (st.settings.OperatorLock) f = "| LOCKED";
  return Fit(f, 10);
}

bool HasGps(const Station& st) { return st.settings.GpsOnDevicePort || st.settings.GpsViaTnc != 0; }

std::string SentenceField(const Station& st) {
  // The HF gate filter takes the slot first. Without a GPS the sentence mode is not shown, even
  // when it is 7 or -7.
  if (st.rx.HfGateFilter) return "|GFL";
  if (HasGps(st) && st.settings.GpsSentenceMode == -7) return "|RMC";
  if (HasGps(st) && st.settings.GpsSentenceMode == 7) return "|GGA";
  return "|   ";
}

std::string FilterField(const Station& st) {
  if (st.settings.IgnoreUnplotted) return "|Ignore";
  return st.settings.JunkFilter ? "| JUNK " : "|filtrs";
}

std::string RatesField(const Station& st) {
  // Right keeps the end of the text, so when the numbers are long the refresh rate loses its
  // leading digits first.
  return "|" + Right(Str(st.settings.DeviceRefreshRate) + "/" + Str(st.tx.DeviceTxRate), 7);
}

std::string BeepField(const Station& st) {
  if (st.settings.DgpsForward) return "|DGPS";
  return st.settings.BeepsOff ? "|beep" : "|BEEP";
}

std::string AliasField(const Station& st) {
  return "|MYA " + Fit(st.settings.HfBand ? st.tx.HfAlias : st.tx.VhfAlias, 5);
}

std::string ModeField(const Station& st) {
  std::string f = st.settings.SpecialMode ? "|*SPCL*" : "| APRS ";
  // Replaces the special-mode mark as well, and war mode on the next line replaces both.
  if (st.settings.SpaceMode || st.settings.MeteorScatterMode || !st.rx.AprsOnlyFilter) f = "| OTHR ";
  if (st.map.WarMode) f = "| WAR! ";
  return f;
}

std::string FormatField(const Station& st) {
  if (st.tx.PositionFormat == 3) return "|3rd";
  if (st.tx.PositionFormat == -1) return "|CMP";
  return "|...";
}

std::string PathField(const Station& st) {
  if (st.tx.ZipLanMode) return "|" + Fit("ON ZIPLAN", 28);
  // PathSetting begins with the blank that separates it from the UNPROTO command. Starting at 2
  // drops it, so " VIA WIDE" shows as "VIA WIDE".
  return "|" + Fit(Mid(st.tx.PathSetting, 2), 28);
}

}  // namespace

std::string ConfigLineText(Station& st) {
  return DfField(st) + DeviceField(st) + SpeedField(st) +
         (st.settings.LogWxAll ? "|LogW" : "|" + Str(st.settings.CwSpeed)) + SentenceField(st) +
         FilterField(st) + RatesField(st) + BeepField(st) + AliasField(st) + "|" +
         Fit(st.tx.DestinationPrefix, 4);
}

std::string ControlLineText(Station& st) {
  // Clears the setting itself, not just its display: without a TNC, drawing this row switches
  // transmitting off. It has to come before the XMT field, which shows the result.
  if (!st.settings.TncPresent) st.settings.TransmitEnabled = 0;
  std::string t = st.settings.TransmitEnabled ? " XMT " : " xmt ";
  // QRT hides the log state, just as the frequency mark below hides the CW state.
  t += st.tx.Qrt ? "| QRT " : (st.settings.LogEnabled ? "| LOG " : "| log ");
  t += st.tx.UplinksEnabled ? "|UP" : "|up";
  t += FormatField(st);
  t += st.settings.DeadReckoning ? "|DR" : "|dr";
  t += st.settings.FrequencyMark ? "|FREQ" : (st.settings.CwAnnounce ? "| CW " : "| cw ");
  t += st.settings.PosFilter ? "|pfl" : "|PFL";
  t += ModeField(st);
  t += st.settings.DualPortSend ? "| 2*" : "|   ";
  t += st.settings.HfBand ? "HF  " : "VHF ";
  t += st.map.FadeMinutes > 0 ? "|FADE" : "|fade";
  // The fields up to here take 50 columns; the bar and 28 columns of path bring the row to 79.
  return t + PathField(st);
}

void ShowControlLine(Station& st) {
  ShowFramedRow(st, st.core.TextRows - 1, ControlLineText(st), 12);
}

void ShowStatusLines(Station& st) {
  const int row = st.core.TextRows - 2;
  ShowFramedRow(st, row, ConfigLineText(st), 12);
  const std::string link = LinkFieldFree(st) ? LinkFieldText(st) : "";
  // Painted after the row, which would otherwise overwrite it. When the link text is empty, the
  // blank field from ConfigLineText stays.
  if (!link.empty()) WriteAt(st, row, 1, link, LinkFieldColour(st));
  ShowControlLine(st);
}

}  // namespace tavro
