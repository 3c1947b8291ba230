#include "store/history_log.h"

#include <algorithm>

#include "core/cw.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "store/file_path.h"
#include "store/log_text.h"
#include "store/store_state.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

bool Logging(const Station& st) { return st.settings.LogEnabled || st.store.SaveHistoryToo; }

// Writes the text to FileName completed in the folder, after what the file
// already holds (append) or in its place; false when it failed.
bool WriteLog(Station& st, int col, const char* folder, const char* extension, const std::string& text, bool append) {
  CoreState& c = st.core;
  WriteAt(st, c.TextRows - 2, col, " Saving " + c.FileName, 14);
  MakeFilePath(st, folder, extension);
  Files& files = *st.platform.files;
  return RunTrapped(st, [&] {
    if (append) {
      files.Append(c.FileName, text);
    } else {
      files.Write(c.FileName, text);
    }
  });
}

// Rows one to a line, as a person may read them: a line break or any other
// control byte a packet carried is shown, not passed to the terminal.
void AddRow(std::string& text, std::string_view row) {
  text += VisibleText(RTrimView(row));
  text.push_back('\n');
}

void DropOldestHistory(CoreState& c) {
  std::vector<std::string>& rows = c.HistoryBuffer;
  const int keep = std::max(c.HistoryCount - 10, 0);
  // Swapped, not copied: the rows past the count are never read.
  const size_t last = std::min(At(keep), rows.size() > 10 ? rows.size() - 11 : 0);
  std::string* row = rows.data();
  for (size_t i = 1; i <= last; ++i) row[i].swap(row[i + 10]);
  c.HistoryCount = keep;
}

void Alert(Station& st) {
  Beep(st, 2);
}

// The monitor rows not yet in a log: the newest ones, as many as were
// added since the last log (the scroll-back may have lost older ones).
int UnloggedMonitorRows(const Station& st) {
  const StationTable& t = st.table;
  const long added = t.MonitorLinesAdded - st.store.MonitorLinesLogged;
  return static_cast<int>(std::clamp<long>(added, 0, t.MonitorCount));
}

}  // namespace

void FlushHistory(Station& st) {
  CoreState& c = st.core;
  if (c.HistoryCount < 1) return;
  c.FileName.assign("TK").append(c.LocalStamp);
  if (Logging(st)) {
    std::string text;
    const int last = std::min(c.HistoryCount, static_cast<int>(c.HistoryBuffer.size()) - 1);
    for (int i = 1; i <= last; ++i) AddRow(text, c.HistoryBuffer[At(i)]);
    // Each flush adds to the minute's file; nothing already written is
    // read or written again.
    if (!WriteLog(st, 25, "HSTS", "HST", text, true)) return;
    c.HistoryCount = 0;
  } else {
    DropOldestHistory(c);
  }
  Alert(st);
}

void WriteMonitorLog(Station& st) {
  StationTable& t = st.table;
  if (t.MonitorCount < 1) return;
  CoreState& c = st.core;
  c.FileName = "BL" + c.LocalStamp;
  if (Logging(st)) {
    // With logging on, the log takes each line once, added to the minute's
    // file; a save asked for with logging off writes the rows as they stand.
    const bool append = st.settings.LogEnabled != 0;
    const int rows = append ? UnloggedMonitorRows(st) : t.MonitorCount;
    std::string text;
    for (int i = t.MonitorCount - rows + 1; i <= t.MonitorCount; ++i) AddRow(text, t.MonitorLines[At(i)]);
    if (!text.empty() && !WriteLog(st, 50, "LOGS", "LOG", text, append)) return;
    if (append) st.store.MonitorLinesLogged = t.MonitorLinesAdded;
    t.LastLoggedLine = t.MonitorLines[At(std::max(t.MonitorCount - 1, 0))];
  }
  Alert(st);
}

}  // namespace tavro
