// The position history files and the monitor logs.
#pragma once

namespace tavro {

struct Station;

// Writes HistoryBuffer to "HSTS\TK" + LocalStamp + ".HST" when logging (or
// the save) asks for it, else drops its 10 oldest rows.
void FlushHistory(Station& st);
// Writes the monitor rows to "LOGS\BL" + LocalStamp + ".LOG" when logging
// (or the save) asks for it.
void WriteMonitorLog(Station& st);

}  // namespace tavro
