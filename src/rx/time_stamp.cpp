#include "rx/time_stamp.h"

#include "core/station.h"
#include "core/text.h"
#include "rx/rx_state.h"

namespace tavro {

namespace {

[[gnu::noinline]] void InsertStamp(Station& st) {
  RxState& rx = st.rx;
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

}  // namespace

// Asked of every position report: the test stays apart from the rewrite.
void InsertTimeStamp(Station& st) {
  if (st.rx.DataType == '=' || st.rx.DataType == '!') InsertStamp(st);
}

}  // namespace tavro
