#include "tx/transmit_packet.h"

#include "console/screen_rows.h"
#include "core/cw.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "core/tnc_port.h"
#include "platform/posix/uri.h"
#include "rx/view_buffer.h"
#include "tx/link_state.h"
#include "tx/tnc_path.h"
#include "tx/tx_state.h"

namespace tavro {

bool TransmitAllowed(const Station& st) {
  return st.settings.TransmitEnabled && !st.tx.Qrt && !st.tx.NeverTransmit;
}

namespace {

// No full-screen page is up that keeps the status fields hidden.
bool StatusOutputShown(const Station& st) {
  const std::string& mode = st.core.DisplayMode;
  return Left(mode, 3) == " MP" || mode == "OTHR";
}

void AnnounceSending(Station& st) {
  ShowStatusBox(st, "Sending to TNC ", 14);
  if (!st.settings.BeepsOff && st.platform.speaker) st.platform.speaker->Tone(3000, 1);
}

// Shown on row 8 from column 17 in a light-red box; the packet still goes.
void WarnAboutPath(Station& st) {
  TncPause(st, 0.2);
  const std::string warning = PathWarning(st.tx.PathSetting, st.settings.HfBand != 0);
  if (warning.empty()) return;
  if (st.platform.screen) {
    OnVisiblePage visible(st);
    WriteAt(st, 8, 17, warning, 15);
    const int left = 16 * 8 - 2;
    const int right = (16 + static_cast<int>(warning.size())) * 8 + 1;
    st.platform.screen->Box(left, TextRowTop(st, 8) - 1, right, TextRowBottom(st, 8) + 1, 12);
  }
  SendCw(st, "?");
}

// The text header of the LAN and 3rdParty formats, written before the payload.
std::string FormatHeader(const Station& st) {
  const std::string call = RTrim(Left(st.table.StationLine[0], 9));
  if (st.tx.PositionFormat == 3) return "}" + call + ">APZ860,NOGATE:";
  if (st.tx.ZipLanMode) return call + ">APZZIP,ZDIGI:";
  return "";
}

void RepeatOnOtherPort(Station& st, const std::string& text) {
  const std::string other = st.tx.DualBandMode != 2 ? "~a" : "|0";
  const bool hf = st.settings.HfBand != 0;
  WriteTnc(st, hf ? "|A" : other);
  SendToTnc(st, text);
  WriteTnc(st, hf ? other : "|A");
}

// A packet the link cannot carry is not handed over (the link would drop
// it unseen); the operator is told why instead.
bool TellWhyNotSent(Station& st) {
  if (!st.settings.TncPresent) return false;
  const std::string why = WhyNoTransmit(st);
  if (why.empty()) return false;
  ShowStatusBox(st, "Not sent", 12);
  ShowOnStatusRow(st, 6, "Not sent: " + why);
  return true;
}

}  // namespace

void TransmitPacket(Station& st, int kind, const std::string& payload) {
  if (!TransmitAllowed(st) || TellWhyNotSent(st)) return;
  const bool shown = StatusOutputShown(st) && st.settings.TncPresent;
  if (shown) AnnounceSending(st);
  if (shown && kind == kOwnReport) WarnAboutPath(st);
  // Parts of a packet come from packets heard (the message number of an
  // acknowledgement); a control byte in them would speak to the TNC itself
  // (Ctrl-C leaves converse mode, CR ends the line and starts another).
  const std::string text = RTrim(WithoutControls(payload));
  if (const std::string header = FormatHeader(st); !header.empty()) WriteTnc(st, header);
  SendToTnc(st, text);
  if (kind > kSingleTx && st.settings.DualPortSend) RepeatOnOtherPort(st, text);
  st.tx.LastTncSendTime = st.platform.clock->Now();
}

}  // namespace tavro
