/*
 * Takes the own station's position, heading and port value from the operator or the cursor.
 * Positions are written into a copy of row 0 and committed from there, while a heading goes into
 * the map state and, where a course field exists, directly into the row.
 */
#include "ui/own_data_entry.h"

#include <algorithm>
#include <cmath>

#include "console/prompts.h"
#include "core/position_text.h"
#include "core/station.h"
#include "core/text.h"
#include "map/map_state.h"
#include "platform/devices.h"
#include "tx/tx_state.h"
#include "ui/commit.h"
#include "ui/row_commands.h"

namespace tavro {

namespace {

std::string& OwnRow(Station& st) { return st.table.StationLine[0]; }

// The own row with a new position text; its symbol table stays.
void CommitOwnPosition(Station& st, const std::string& position, char type) {
  const std::string& own = OwnRow(st);
  std::string work = Fit(own, 80);
  // Column 27 lies inside the position text, so the symbol table is saved before the overwrite and
  // restored after it.
  const char table = CharAt(own, 27);
  SetMid(work, 19, position);
  SetChar(work, 27, table);
  if (type != ' ') SetChar(work, 11, type);
  CommitUpdate(st, 0, work);
}

}  // namespace

void OwnPositionFromCursor(Station& st, char type) {
  const std::string& cursor = st.map.CursorPositionText;
  if (cursor.size() != 18) return;
  CommitOwnPosition(st, cursor, type);
}

void EnterOwnPosition(Station& st) {
  std::string position = Column(OwnRow(st), 19, 18);
  if (!EnterPosition(st, position)) return;
  CommitOwnPosition(st, position, ' ');
  st.tx.PositionPeriod = 5;
  st.tx.PositionDueTime = st.core.Now;
}

// "350M" with a variation of 15 gives 365 and so 5; "-10" gives 350. Exactly 360 stays 360, and a
// value that is not finite becomes 0.
double HeadingFromAnswer(const std::string& answer, double mag_var) {
  double heading = Val(answer);
  if (UCase(Right(Trim(answer), 1)) == "M") heading += mag_var;
  if (!std::isfinite(heading)) return 0;
  if (heading > 360) heading = std::fmod(heading, 360);
  if (heading < 0) heading = std::fmod(heading, 360) + 360;
  return heading;
}

void EnterVehicleHeading(Station& st) {
  double& heading = st.map.OwnHeading;
  const std::string fallback = Str(heading);
  const std::string answer = AskWithDefault(st, "Vehicle heading (End with M for magnetic)", fallback);
  // An unchanged answer returns early, so the stored heading is not replaced by its own printed
  // form.
  if (answer == fallback || Trim(answer).empty()) return;
  heading = HeadingFromAnswer(answer, st.settings.MagVar);
  // Only a course field takes it: a PHG/DFS extension or a comment would be
  // overwritten.
  std::string& own = OwnRow(st);
  if (CharAt(own, 41) == '/') SetMid(own, 38, FieldNumber(heading, 3));
}

void EnterIo(Station& st) {
  ParallelPort* port = st.platform.parallel;
  if (!port) return;
  const std::string answer = AskWithDefault(st, "Enter I/O", Str(port->Value()));
  if (Trim(answer).empty()) return;
  // Clamping comes before the cast because converting an out-of-range double to a byte is
  // undefined: 300 is written as 255.
  port->Write(static_cast<uint8_t>(std::clamp(Val(answer), 0.0, 255.0)));
}

}  // namespace tavro
