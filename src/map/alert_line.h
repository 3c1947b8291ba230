// The alert line: a line across the screen just above the status lines,
// drawn in a colour that says what was heard (a query, an ID, a path).
#pragma once

namespace tavro {

struct Station;

void DrawAlertLine(Station& st, int colour);

}  // namespace tavro
