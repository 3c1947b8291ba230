#include "store/history_log.h"

#include <algorithm>

#include "core/cw.h"
#include "core/error_trap.h"
#include "core/screen_text.h"
#include "core/station.h"
#include "core/text.h"
#include "store/file_path.h"
#include "store/store_state.h"

namespace tavro {

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

bool Logging(const Station& st) { return st.settings.LogEnabled || st.store.SaveHistoryToo; }

// Writes the text to FileName completed in the folder (after what the
// file already holds, when asked); false when it failed.
bool WriteLog(Station& st, int col, const char* folder, const char* extension, const std::string& text,
              bool after_old = false) {
  CoreState& c = st.core;
  WriteAt(st, c.TextRows - 2, col, " Saving " + c.FileName, 14);
  MakeFilePath(st, folder, extension);
  Files& files = *st.platform.files;
  return RunTrapped(st, [&] {
    const std::string old = after_old && files.Exists(c.FileName) ? files.Read(c.FileName) : std::string();
    files.Write(c.FileName, old + text);
  });
}

// Rows one to a line (a line break a packet carried becomes a blank).
void AddRow(std::string& text, std::string_view row) {
  const size_t start = text.size();
  text.append(RTrimView(row));
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] == '\n' || text[i] == '\r') text[i] = ' ';
  text.push_back('\n');
}

void DropOldestHistory(CoreState& c) {
  std::vector<std::string>& rows = c.HistoryBuffer;
  const int keep = std::max(c.HistoryCount - 10, 0);
  // Swapped, not copied: the rows past the count are never read.
  for (int i = 1; i <= keep && At(i + 10) < rows.size(); ++i) rows[At(i)].swap(rows[At(i + 10)]);
  c.HistoryCount = keep;
}

void Alert(Station& st) {
  Beep(st, 2);
}

}  // namespace

void FlushHistory(Station& st) {
  CoreState& c = st.core;
  if (c.HistoryCount < 1) return;
  c.FileName = "TK" + c.LocalStamp;
  if (Logging(st)) {
    std::string text;
    const int last = std::min(c.HistoryCount, static_cast<int>(c.HistoryBuffer.size()) - 1);
    for (int i = 1; i <= last; ++i) AddRow(text, c.HistoryBuffer[At(i)]);
    // A second flush in the same minute adds to the file of the first.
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
    std::string text;
    for (int i = 1; i <= t.MonitorCount; ++i) AddRow(text, t.MonitorLines[At(i)]);
    if (!WriteLog(st, 50, "LOGS", "LOG", text)) return;
    t.LastLoggedLine = t.MonitorLines[At(std::max(t.MonitorCount - 1, 0))];
  }
  Alert(st);
}

}  // namespace tavro
