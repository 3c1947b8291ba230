/*
 * Commits an edited image to its slot, then makes that slot due for transmission now and releases
 * the hook.
 */
#include "ui/object_commit.h"

#include "core/station.h"
#include "tx/tx_state.h"
#include "ui/commit.h"

namespace tavro {

void CommitEdit(Station& st, int slot, const std::string& image) {
  CoreState& c = st.core;
  CommitUpdate(st, slot, image);
  StationTable& t = st.table;
  if (slot >= 0 && static_cast<size_t>(slot) < t.StationTxDecay.size()) {
    t.StationTxDecay[static_cast<size_t>(slot)] = 5;
    t.StationTxTime[static_cast<size_t>(slot)] = static_cast<float>(c.Now);
  }
  // Slot 0 also restarts the position report, which has its own period and due time.
  if (slot == 0) {
    st.tx.PositionPeriod = 5;
    st.tx.PositionDueTime = c.Now;
  }
  c.HookedSlot = -1;
}

}  // namespace tavro
