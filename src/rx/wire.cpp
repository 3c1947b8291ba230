#include "rx/wire.h"

#include "core/station.h"
#include "rx/packet_input.h"
#include "rx/path_analysis.h"

namespace tavro {

void WireRx(Station& st) {
  st.hooks.PollTncPort = [](Station& s) { PollTncPort(s); };
  st.hooks.PlaceInVicinity = [](Station& s) {
    return VicinityPlace(s, s.rx.Line, s.rx.SourceEnd, s.rx.PayloadStart);
  };
}

}  // namespace tavro
