#include "rx/time_stamp.h"

#include "core/station.h"
#include "core/text.h"
#include "rx/rx_state.h"

namespace tavro {

void InsertTimeStamp(Station& st) {
  RxState& rx = st.rx;
  if (rx.DataType != '=' && rx.DataType != '!') return;
  const size_t type_at = static_cast<size_t>(rx.PayloadStart);
  if (rx.PayloadStart >= 0 && type_at < rx.Line.size()) {
    // The type character is replaced and the stamp put after it, in place.
    rx.Line[type_at] = rx.DataType;
    rx.Line.insert(type_at + 1, st.core.UtcStamp);
    return;
  }
  std::string line = Left(rx.Line, rx.PayloadStart);
  line.reserve(rx.Line.size() + 8);
  line += rx.DataType;
  line += st.core.UtcStamp;
  line += Mid(rx.Line, rx.PayloadStart + 2);
  rx.Line = std::move(line);
}

bool IsTimeKind(char c) { return c == '/' || c == 'z' || c == 'h' || c == 'Z' || c == 'H'; }

}  // namespace tavro
