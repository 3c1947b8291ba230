#include "rx/wire.h"

#include "core/station.h"
#include "rx/packet_input.h"
#include "rx/path_analysis.h"
#include "tx/terminal_mode.h"

namespace tavro {

void WireRx(Station& st) {
  st.hooks.PollTncPort = [](Station& s) { PollTncPort(s); };
  st.hooks.PlaceInVicinity = [](Station& s) {
    return VicinityPlace(s, s.rx.Line, s.rx.SourceEnd, s.rx.PayloadStart);
  };
  // A connection to the TNC hands the keyboard to the terminal.
  st.hooks.ConnectNotice = [](Station& s, const std::string& line) { TerminalMode(s, "T", line); };
}

}  // namespace tavro
